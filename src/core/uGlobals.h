#pragma once
// Program-wide state set during start-up.

#include <QString>

// True when the command line holds the switch quelt_start: payroll mode.
extern bool QueltStart;

// The extension of the program's own database file, whose name is the edition's (ZemloNaam).
inline constexpr const char* kDatabaseExtension = ".mdb";

// The database password in the form the program stores it (20 characters).
extern const char* const kScrambledPassword;
// Turns the stored text back into the password, character by character.
QString UnscramblePassword(const QString& scrambled);
