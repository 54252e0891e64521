// The longest an event loop may go unturned while long work runs: a quarter second in a built
// program; the sanitized build runs the same code two to three times slower, so its turns are
// allowed three times as long.
#pragma once

#include <QtGlobal>

namespace testsupport {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr qint64 QuarterSecondTurn = 3 * 250;
#else
inline constexpr qint64 QuarterSecondTurn = 250;
#endif

} // namespace testsupport
