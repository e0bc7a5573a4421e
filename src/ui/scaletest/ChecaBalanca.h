#pragma once
// "Checar Balança": the supervisor tries the scale configured on the main
// window's panel. In component mode every press of "Fazer Leitura" reads one
// weight through the scale component and shows the reply, the weight, the
// number cut out by the field template and a status. In raw mode
// ("TComPort") every character that arrives on the line is shown, and the
// first message of the configured length gets its total appended.

#include <QDialog>

#include <cstdint>
#include <memory>
#include <string>

#include "scale/Balanca.h"
#include "scale/ScalePanelSettings.h"
#include "scale/readings/RawText.h"
#include "serial/eventport/EventSerial.h"
#include "util/RegionalSettings.h"

namespace Ui {
class checa_balanca;
}

namespace pdvconf {

class IMessageBox;
class TDados;

class Tcheca_balanca : public QDialog {
  Q_OBJECT

 public:
  /// panel: what the scale panel's lists show as the window opens; messages
  /// shows the error display and the window's message boxes.
  Tcheca_balanca(const TScalePanelSettings& panel, TDados& dados, IMessageBox& messages,
                 QWidget* parent = nullptr);
  ~Tcheca_balanca() override;

  void SetRegionalSettings(const TRegionalSettings& settings) { FRegional = settings; }
  Ui::checa_balanca& Form() { return *FUi; }

  TBalanca Balanca1;
  TEventSerial EventSerial1;

  // Event handlers, named after their control and event.
  void FormShow();
  void FormClose();
  void BitBtn1Click();
  void SpeedButton1Click();
  void EventSerial1RxChar(TCustomEventSerial* sender, int32_t count);
  void Balanca1LePeso(double peso, const std::string& resposta);

  /// What Memo1 holds in raw mode, as the system's bytes (the memo shows
  /// control bytes in visible form).
  const std::string& RawText() const { return FRawText.Bytes(); }

  // The window's fields, for those who look from outside (tests).
  std::uint8_t GetTamanhoMensagem() const { return TamanhoMensagem; }
  std::int32_t GetDecimaisPeso() const { return DecimaisPeso; }
  std::int32_t GetDecimaisValor() const { return DecimaisValor; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  /// Centres the window over owner, kept whole on owner's screen.
  void PlaceOver(const QWidget& owner);
  void SetUpComponents();
  void ConnectHandlers();
  void PrepareRawMode();
  void PrepareComponentMode();
  /// VALOR of the PARAMETROS_DIV2 row Ordem, empty when there is none.
  std::string Parameter(const std::string& ordem) const;
  void AppendRaw(const std::string& bytes);
  void ConvertRawMessage();

  TScalePanelSettings FPanel;
  TDados& FDados;
  IMessageBox& FMessages;
  std::unique_ptr<Ui::checa_balanca> FUi;
  TRegionalSettings FRegional = TRegionalSettings::FromEnvironment();
  bool FShown = false;
  bool FClosed = false;
  TRawText FRawText;

  // The window's private fields, in their order.
  std::uint8_t TamanhoMensagem = 0;
  std::uint8_t InicioCampo = 0;
  std::uint8_t FimCampo = 0;
  std::uint8_t InicioPeso = 0;
  std::uint8_t FimPeso = 0;
  std::uint8_t InicioValor = 0;
  std::uint8_t FimValor = 0;
  std::int32_t DecimaisPeso = 0;
  std::int32_t DecimaisValor = 0;
  std::string CampoLido;
};

}  // namespace pdvconf
