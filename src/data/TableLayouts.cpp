/*
 * Builds the column lists declared for the CUPOM_IMPRESSORAS, PARAMETROS_DIV/PARAMETROS_DIV2 and
 * AGENTE tables, using small helpers that fill a TFieldDef with name, type, size and required
 * flag. Each call returns a fresh vector. A TTable given one of these lists as FieldDefs opens
 * only when every listed column is found, and its row values then come in exactly this order.
 */
#include "data/TableLayouts.h"

namespace pdvconf {

namespace {
// Only text columns carry a size. The flag marks a column that must not be null and defaults to
// false.
TFieldDef Text(const char* name, int size, bool required = false) {
  return {name, TFieldType::ftString, size, required};
}
// Integer, float, date-time and memo columns all carry size 0 and are never marked required here.
TFieldDef Integer(const char* name) {
  return {name, TFieldType::ftInteger, 0, false};
}
TFieldDef Float(const char* name) {
  return {name, TFieldType::ftFloat, 0, false};
}
TFieldDef DateTime(const char* name) {
  return {name, TFieldType::ftDateTime, 0, false};
}
TFieldDef Memo(const char* name) {
  return {name, TFieldType::ftMemo, 0, false};
}
}  // namespace

std::vector<TFieldDef> CupomImpressorasFields() {
  // 16 columns. "tipo" is written in lower case as given, but TTable::InternalOpen upper-cases
  // declared names before matching, so it is compared as TIPO.
  return {Text("MODELO", 20), Text("PORTA", 15),      Text("SERIE", 40),       Text("SERIE_INT", 4),
          Integer("VIAS"),    Text("LOJA", 4),        Text("ECF", 4),          Text("MARCA", 20),
          Text("tipo", 7),    Text("MODELO_ECF", 20), Text("VERSAO_SB", 10),   DateTime("DATA_SB"),
          Text("HORA_SB", 8), Text("BAIXADA", 1),     Text("COD_NACIONAL", 6), Text("CHAVE", 100)};
}

std::vector<TFieldDef> ParametrosFields() {
  // ORDEM is the only required column. GetParam2Value looks a row up by ORDEM, or by PARAMETRO
  // when ORDEM is empty.
  return {Text("ORDEM", 10, true), Text("TIPO", 1), Text("PARAMETRO", 100), Text("VALOR", 100)};
}

std::vector<TFieldDef> AgenteFields() {
  // The address and identity columns come first, then the one-character flags, then the rest: 14 +
  // 12 + 51 = 77 columns.
  std::vector<TFieldDef> fields = {Text("BAIRRO", 30),    Text("CEP", 9),       Text("CIDADE", 30),
                                   Text("CNPJ", 18),      Text("ENDERECO", 50), Text("ESTADO", 2),
                                   Text("INSCR_EST", 15), Text("NOME", 50),     Integer("NUM_EMPR"),
                                   Text("TELEFONE", 20),  Text("FAX", 20),      Integer("NUM_END"),
                                   Text("COMPL", 22),     Text("CONTATO", 28)};
  // Each flag is a one-character text column, not required, kept in the listed order.
  for (const char* flag :
       {"AOE", "AOS", "ANE", "ANS", "ANSD", "GCOS", "GCNS", "GCND", "GCOC", "GCNE", "ACS", "GCS"})
    fields.push_back(Text(flag, 1));
  // Among AGENTE's columns only IMPR_AUTO_PROD_CAD is required, and only OBS_ORC_VD is a memo.
  // versao_nfe, like "tipo" above, depends on the case-insensitive match.
  const std::vector<TFieldDef> rest = {Integer("PORC_CONS"),
                                       Memo("OBS_ORC_VD"),
                                       Text("AD", 1),
                                       Text("GD", 1),
                                       Text("DIR_MULT_EMPR", 70),
                                       Integer("COD_AUX"),
                                       Text("IMPR", 80),
                                       Integer("LINHA"),
                                       Integer("QTD_LINH_CUP"),
                                       Text("ACEITA_NEG_CONS", 1),
                                       Integer("COD_IMPR"),
                                       Text("ACUP", 1),
                                       Text("GCUP", 1),
                                       Integer("COD_AUX2"),
                                       Text("CAMINHO_FOTOS", 60),
                                       Text("COD_AUX3", 14),
                                       Float("AUX_VLR"),
                                       Integer("AUX_GP1"),
                                       Integer("AUX_GP2"),
                                       Text("CAMINHO_DBF", 150),
                                       Text("OPCAO_REC_CRED", 1),
                                       Text("AAS", 1),
                                       Text("AAC", 1),
                                       DateTime("DATA_ULT_ECF"),
                                       Text("FAZ_RESUMO", 1),
                                       Integer("GRUPO_COMB"),
                                       Text("MICRO_EMPRESA", 1),
                                       Text("SERIE_MOD1", 4),
                                       Text("SERIE_D", 4),
                                       Text("SERIE_A", 4),
                                       Integer("SERIE_NFE"),
                                       Text("versao_nfe", 8),
                                       Text("DIRETORIO_NFE", 100),
                                       Text("CERTIFICADO_DIGITAL", 100),
                                       Text("AUX_COD_PROD", 14),
                                       Text("FABRICA", 1),
                                       Text("EMAIL", 50),
                                       Text("DESTACA_ICMS", 1),
                                       Float("PERC_SIMP_NACIONAL"),
                                       Text("LEITURA_MF_AUTO", 1),
                                       Text("DIGITA_QTD", 1),
                                       Text("IMPR_AUTO_PROD_CAD", 1, true),
                                       Text("SUFRAMA", 9),
                                       Text("INSC_MUNICIPAL", 20),
                                       Text("FANTASIA", 50),
                                       Text("EMAIL_CONTADOR", 100),
                                       Text("IE_SUBST", 20),
                                       Text("AUX_CFOP", 5),
                                       Float("AUX_VLR2"),
                                       Float("AUX_VLR3"),
                                       Integer("COD_CRT")};
  // The flags stay between the two lists because a position in this vector is the position of the
  // value in each row read.
  fields.insert(fields.end(), rest.begin(), rest.end());
  return fields;
}

}  // namespace pdvconf
