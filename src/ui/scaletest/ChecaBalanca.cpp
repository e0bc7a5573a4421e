#include "ui/scaletest/ChecaBalanca.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextCursor>

#include "data/Param2.h"
#include "qtadapters/Guard.h"
#include "qtadapters/QtMessageTimer.h"
#include "qtadapters/QtSerialDispatcher.h"
#include "qtadapters/QtText.h"
#include "scale/NumberText.h"
#include "scale/ReadingStatus.h"
#include "scale/ScalePanelText.h"
#include "scale/readings/IntegerText.h"
#include "scale/readings/ModelFields.h"
#include "scale/readings/PortAccessHint.h"
#include "scale/readings/RawTotal.h"
#include "scale/readings/ReadingLines.h"
#include "serial/device/Device.h"
#include "ui_ChecaBalanca.h"
#include "util/MessageBox.h"
#include "util/SystemLog.h"
#include "util/Util.h"

namespace pdvconf {

namespace {

constexpr int KRawModelIndex = 7;  // "TComPort"
constexpr std::int32_t KDefaultTimeoutMs = 2000;

// Runs a port operation on port; a failure the user can do something about
// (the group dialout, a line that was lost) says so after the port's message.
template <class F>
void WithPortHint(const std::string& port, F&& operation) {
  try {
    std::forward<F>(operation)();
  } catch (const std::exception& e) {
    const std::string text = PortFailureText(e, port);
    if (text == e.what()) throw;
    throw std::runtime_error(text);
  }
}

}  // namespace

Tcheca_balanca::Tcheca_balanca(const TScalePanelSettings& panel, TDados& dados, IMessageBox& messages,
                               QWidget* parent)
    : QDialog(parent),
      Balanca1(nullptr, std::make_unique<TQtMessageTimer>()),
      FPanel(panel),
      FDados(dados),
      FMessages(messages),
      FUi(std::make_unique<Ui::checa_balanca>()) {
  FUi->setupUi(this);
  // A fixed single border with only the system-menu box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(708, 469);
  FUi->status->setText(" ");  // one blank, which the form file cannot keep
  SetUpComponents();
  ConnectHandlers();
}

Tcheca_balanca::~Tcheca_balanca() {
  // The port goes first, while the memos it writes to still exist.
  EventSerial1.ClosePort();
}

void Tcheca_balanca::SetUpComponents() {
  Balanca1.SetPorta("COM1");
  Balanca1.SetOnLePeso([this](double peso, const std::string& resposta) { Balanca1LePeso(peso, resposta); });

  EventSerial1.SetName("EventSerial1");
  EventSerial1.SetPort("COM1");
  EventSerial1.SetBaudRate(br4800);
  EventSerial1.Parity().SetBits(prNone);
  EventSerial1.SetStopBits(sbOneStopBit);
  EventSerial1.SetDataBits(dbEight);
  EventSerial1.SetEvents(KAllSerialEvents);
  TEventFlowControl& flow = EventSerial1.FlowControl();
  flow.SetOutCTSFlow(false);
  flow.SetOutDSRFlow(false);
  flow.SetControlDTR(dtrEnable);
  flow.SetControlRTS(rtsDisable);
  flow.SetXonXoffOut(false);
  flow.SetXonXoffIn(true);
  flow.SetXonChar(0);
  flow.SetXoffChar(0);
  TEventTimeouts& timeouts = EventSerial1.Timeouts();
  timeouts.SetReadInterval(0);
  timeouts.SetWriteTotalMultiplier(0);
  timeouts.SetWriteTotalConstant(0);
  // The receive event touches the memos and may show a message box: it runs
  // on this thread, and the port's thread waits for it meanwhile.
  EventSerial1.SetSyncMethod(smThreadSync);
  EventSerial1.SetDispatcher(std::make_shared<TQtSerialDispatcher>(&FMessages));
  EventSerial1.OnRxChar = [this](TCustomEventSerial* sender, int32_t count) {
    RunGuarded(FMessages, [&] { EventSerial1RxChar(sender, count); });
  };
}

void Tcheca_balanca::ConnectHandlers() {
  connect(FUi->SpeedButton1, &QPushButton::clicked, this,
          Guarded(FMessages, [this] { SpeedButton1Click(); }));
  connect(FUi->BitBtn1, &QPushButton::clicked, this, Guarded(FMessages, [this] { BitBtn1Click(); }));
  // However the window ends (the button, the close box, Esc), it ends here.
  connect(this, &QDialog::finished, this, Guarded(FMessages, [this] { FormClose(); }));
}

void Tcheca_balanca::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous() || FShown) return;
  FShown = true;
  if (const QWidget* owner = parentWidget()) PlaceOver(*owner->window());
  RunGuarded(FMessages, [this] { FormShow(); });
}

void Tcheca_balanca::PlaceOver(const QWidget& owner) {
  // Centred over the main window, whatever the window manager would choose,
  // but whole on the main window's screen: the window is taller than the main
  // window, so under a main window at the top of the screen its headings and
  // title bar would be above the screen. This window has no frame yet; it
  // gets the one the main window has.
  const QMargins frame(owner.geometry().left() - owner.frameGeometry().left(),
                       owner.geometry().top() - owner.frameGeometry().top(),
                       owner.frameGeometry().right() - owner.geometry().right(),
                       owner.frameGeometry().bottom() - owner.geometry().bottom());
  QRect outer = QRect(QPoint(), size()).marginsAdded(frame);
  outer.moveCenter(owner.geometry().center());
  if (const QScreen* screen = owner.screen()) {
    const QRect available = screen->availableGeometry();
    // Right and bottom first, so that a window larger than the screen keeps
    // its top left corner, the title and the headings, on it.
    if (outer.right() > available.right()) outer.moveRight(available.right());
    if (outer.bottom() > available.bottom()) outer.moveBottom(available.bottom());
    if (outer.left() < available.left()) outer.moveLeft(available.left());
    if (outer.top() < available.top()) outer.moveTop(available.top());
  }
  move(outer.topLeft() + QPoint(frame.left(), frame.top()));
}

// ---- Showing ----------------------------------------------------------------------------------

std::string Tcheca_balanca::Parameter(const std::string& ordem) const {
  return GetParam2Value(FDados, ordem, "");
}

void Tcheca_balanca::FormShow() {
  LogInfo("teste da balança aberto: " + ScalePanelText(FPanel));
  TamanhoMensagem = static_cast<std::uint8_t>(IntegerFromText(Parameter("2.99")));
  if (FPanel.ModelIndex == KRawModelIndex)
    PrepareRawMode();
  else
    PrepareComponentMode();
}

void Tcheca_balanca::PrepareRawMode() {
  const std::string model = Parameter("1.03");
  if (const TModelField value = FieldOfModel(model, 'V'); value.Present()) {
    InicioValor = static_cast<std::uint8_t>(value.Start);
    FimValor = static_cast<std::uint8_t>(value.End);
  }
  if (const TModelField weight = FieldOfModel(model, 'P'); weight.Present()) {
    InicioPeso = static_cast<std::uint8_t>(weight.Start);
    FimPeso = static_cast<std::uint8_t>(weight.End);
  }
  // A list whose value falls outside its mapping leaves the port as designed.
  EventSerial1.SetPort(FPanel.Port);
  if (FPanel.BaudIndex >= 0 && FPanel.BaudIndex <= 11)
    EventSerial1.SetBaudRate(static_cast<TBaudRate>(br110 + FPanel.BaudIndex));
  if (const auto bits = WholeFromText(FPanel.DataBitsText); bits && *bits >= 5 && *bits <= 8)
    EventSerial1.SetDataBits(static_cast<TDataBits>(dbFive + (*bits - 5)));
  if (FPanel.ParityIndex >= 0 && FPanel.ParityIndex <= 4)
    EventSerial1.Parity().SetBits(static_cast<TParityBits>(FPanel.ParityIndex));
  if (FPanel.StopBitsIndex >= 0 && FPanel.StopBitsIndex <= 2)
    EventSerial1.SetStopBits(static_cast<TStopBits>(FPanel.StopBitsIndex));
  WithPortHint(FPanel.Port, [this] { EventSerial1.OpenPort(); });
}

void Tcheca_balanca::PrepareComponentMode() {
  if (Balanca1.Ativo()) Balanca1.Desativar();
  // No selection (-1) falls outside the models: the driver base.
  Balanca1.SetModelo(static_cast<TBalancaModelo>(static_cast<std::uint8_t>(FPanel.ModelIndex)));
  TDevice& device = Balanca1.Device();
  device.SetHandShake(static_cast<THandShake>(static_cast<std::uint8_t>(FPanel.HandshakeIndex)));
  device.SetParity(static_cast<TSerialParity>(static_cast<std::uint8_t>(FPanel.ParityIndex)));
  device.SetStop(static_cast<TSerialStop>(static_cast<std::uint8_t>(FPanel.StopBitsIndex)));
  device.SetData(IntegerFromText(FPanel.DataBitsText));
  device.SetBaud(IntegerFromText(FPanel.BaudText));
  Balanca1.SetPorta(FPanel.Port);
  WithPortHint(FPanel.Port, [this] { Balanca1.Ativar(); });

  const TReadField field = ReadFieldOfModel(Parameter("1.03"));
  CampoLido = field.CampoLido;
  InicioCampo = static_cast<std::uint8_t>(field.Start);
  // Without a field letter the last position keeps what it held.
  if (field.End > 0) FimCampo = static_cast<std::uint8_t>(field.End);
  DecimaisPeso = IntegerFromText(Parameter("1.04"));
  DecimaisValor = IntegerFromText(Parameter("1.045"));
}

// ---- Component mode ---------------------------------------------------------------------------

void Tcheca_balanca::SpeedButton1Click() {
  if (EventSerial1.Connected()) return;
  std::int32_t timeout = KDefaultTimeoutMs;
  try {
    timeout = IntegerFromText(Parameter("1.12"));
  } catch (const std::exception&) {
    timeout = KDefaultTimeoutMs;
  }
  WithPortHint(FPanel.Port, [&] { Balanca1.LePeso(timeout); });  // the display is Balanca1LePeso's
}

void Tcheca_balanca::Balanca1LePeso(double peso, const std::string& resposta) {
  FUi->Memo3->appendPlainText(Cp1252ToQString(WeightLine(peso, DecimaisPeso, FRegional)));
  const std::string visible = ReplyLine(resposta);
  FUi->Memo1->appendPlainText(Cp1252ToQString(visible));
  const TReadField field{CampoLido == "V" ? 'V' : 'P', InicioCampo, FimCampo};
  FUi->Memo2->appendPlainText(
      Cp1252ToQString(FieldLine(visible, field, DecimaisPeso, DecimaisValor, FRegional)));
  if (const auto text = ReadingStatusText(peso, Balanca1.PesoLido()))
    FUi->status->setText(Cp1252ToQString(*text));
}

// ---- Raw mode ---------------------------------------------------------------------------------

void Tcheca_balanca::EventSerial1RxChar(TCustomEventSerial*, int32_t count) {
  std::string arrived;
  EventSerial1.ReadString(arrived, count);
  AppendRaw(arrived);
  if (FRawText.Bytes().size() == TamanhoMensagem) ConvertRawMessage();
}

void Tcheca_balanca::AppendRaw(const std::string& bytes) {
  if (bytes.empty()) return;
  const std::string shown = FRawText.Append(bytes);
  // Only what arrived is laid out: the memo's text so far is never copied.
  QPlainTextEdit& memo = *FUi->Memo1;
  QTextCursor end(memo.document());
  end.movePosition(QTextCursor::End);
  end.insertText(Cp1252ToQString(shown));
  memo.verticalScrollBar()->setValue(memo.verticalScrollBar()->maximum());
}

void Tcheca_balanca::ConvertRawMessage() {
  const TRawFields fields{InicioPeso, FimPeso, InicioValor, FimValor};
  std::int64_t total = 0;
  try {
    total = RawTotal(FRawText.Bytes(), fields);
  } catch (const std::exception& e) {
    FMessages.ShowMessage(TotalFailureMessage(e.what(), fields));
    return;
  }
  AppendRaw(ZeroPadLeft(std::to_string(total), 5));
}

// ---- Closing ----------------------------------------------------------------------------------

void Tcheca_balanca::BitBtn1Click() {
  close();
}

void Tcheca_balanca::FormClose() {
  if (FClosed) return;
  FClosed = true;
  if (Balanca1.Ativo()) Balanca1.Desativar();
}

}  // namespace pdvconf
