/*
 * Turns engine error text into an explanation for the user by searching it for fixed English
 * phrases that the engine's messages carry, in table order. The first phrase found picks the
 * explanation, which is placed above the untouched engine text. When no phrase is found, the text
 * comes back unchanged.
 */
#include "data/DatabaseRefusal.h"

#include <string_view>

#include "util/Cp1252.h"

namespace pdvconf {

namespace {

// One row of the lookup: a substring of the engine's message and the explanation it selects.
struct TRefusal {
  std::string_view EngineWords;  // what the engine's text carries
  std::string_view Explanation;
};

// Shared by rows whose different engine phrases mean the same thing to the user, as the later
// constants are.
constexpr std::string_view KOutOfRange =
    "Um número está fora do intervalo que o campo aceita no banco de dados. Digite um número menor, ou "
    "pressione Esc para desfazer a alteração."_cp;
constexpr std::string_view KCannotOpen =
    "O banco de dados não pôde ser aberto. Verifique o nome do banco em SYS_INFO.INI e se o arquivo "
    "existe e pode ser lido."_cp;
constexpr std::string_view KConnectionLost =
    "A conexão com o banco de dados caiu. Verifique a rede e o servidor, e tente de novo."_cp;

// In order: the first whose words the text carries explains it. Firebird's
// own words, as its message lines give them.
constexpr TRefusal KRefusals[] = {
    {"another user",
     "Outro usuário alterou ou apagou este registro depois que ele foi lido. Pressione Esc para desfazer "
     "a alteração e tente de novo com os dados atuais."_cp},
    {"deadlock",
     "Outro usuário está alterando este registro agora. Aguarde um instante e tente de novo, ou pressione "
     "Esc para desfazer a alteração."_cp},
    {"string right truncation",
     "Um valor é mais longo do que o campo aceita no banco de dados. Encurte o valor, ou pressione Esc "
     "para desfazer a alteração."_cp},
    {"numeric value is out of range", KOutOfRange},
    {"numeric overflow", KOutOfRange},
    {"conversion error",
     "Um valor não tem a forma que o campo exige no banco de dados (um número ou uma data). Corrija o "
     "valor, ou pressione Esc para desfazer a alteração."_cp},
    {"*** null ***",
     "Um campo obrigatório ficou vazio. Preencha o campo, ou pressione Esc para desfazer a alteração."_cp},
    {"Unable to complete network request",
     "O servidor do banco de dados não pode ser alcançado. Verifique a rede e se o servidor Firebird está "
     "em execução, e tente de novo."_cp},
    {"Error while trying to open file", KCannotOpen},
    {"I/O error during", KCannotOpen},
    {"connection shutdown", KConnectionLost},
    {"connection lost", KConnectionLost},
};

}  // namespace

std::string_view RefusalExplanation(const std::string& engineText) {
  // A case-sensitive substring search in table order: a message carrying two listed phrases gets
  // the explanation of the earlier row.
  for (const auto& refusal : KRefusals)
    if (engineText.find(refusal.EngineWords) != std::string::npos) return refusal.Explanation;
  return {};
}

std::string DatabaseErrorForUser(const std::string& engineText) {
  const std::string_view explanation = RefusalExplanation(engineText);
  // A text that no row matches comes back as it is, with no blank line added.
  if (explanation.empty()) return engineText;
  // For example, a deadlock message becomes the deadlock explanation, a blank line, then the
  // engine's own lines.
  return std::string(explanation) + "\n\n" + engineText;
}

}  // namespace pdvconf
