#pragma once
// One column of a fetched row as the engine describes and fills it (an
// XSQLVAR), turned into what the dataset layer holds: its kind and width, and
// its value. Apart from the statement, which owns the buffers and reads BLOBs
// through its transaction, so that the conversion can be driven on any
// described value without a database. The one header of ours that shows the
// client library's types: only the statement and the tests include it.

#include <ibase.h>

#include "data/FbClient.h"
#include "data/Value.h"

namespace pdvconf::fb {

/// The column's name, kind and width (characters of a text column), as the
/// statement records them when it is prepared.
TColumnInfo DescribeColumn(const XSQLVAR& var);

/// The value the engine left in var.sqldata: NULL when nullIndicator is
/// negative, whatever the column's type and width; text as stored (a CHAR's
/// padding blanks dropped, a VARYING cut at the column's width whatever its
/// length word says); whole numbers, or real numbers when the column has a
/// scale; dates and times. Throws EDatabaseError for a BLOB or a type the
/// dataset layer does not hold.
TValue ColumnValue(const XSQLVAR& var, short nullIndicator);

}  // namespace pdvconf::fb
