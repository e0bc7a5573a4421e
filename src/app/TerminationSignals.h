#pragma once

namespace pdvconf {

/// Makes SIGTERM, SIGINT and SIGHUP end the program at once, with exit code
/// 128 plus the signal's number. The database engine otherwise takes these
/// signals for its own shutdown and leaves the process running without a
/// usable connection, spinning and holding the engine's locks, so that a
/// session that ends or a `kill` leaves a program behind that blocks every
/// other program of the installation. Ending at once is safe: every file is
/// replaced whole and every database write is one transaction.
void EndOnTerminationSignals();

}  // namespace pdvconf
