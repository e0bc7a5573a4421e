#pragma once
// The table object on CUPOM_IMPRESSORAS, as the main window's printer list
// and the support tool both read and write it, and the rule every post of a
// printer row follows.

namespace pdvconf {

class TDataSet;
class TTable;

/// Points table at CUPOM_IMPRESSORAS on the shared connection, ordered by
/// the configuration number, with every column of the printer row. Its
/// handlers are left to the owner.
void SetUpPrinterTable(TTable& table);

/// The before-post rule of a printer row: CHAVE becomes the scrambled serial
/// number followed directly by the model, with a fresh random key.
void SetPrinterKey(TDataSet& row);

}  // namespace pdvconf
