#pragma once

#include <QString>

struct Shell;

// The remembered values of the configurator in Brevant.xml beside the
// executable: last configuration, last device address, language and the four
// option flags.
namespace Settings {

QString filePath(const Shell &shell);

// Reads Brevant.xml into shell. A missing or malformed file, a missing group
// or leaf gives that value's default; a flag is on only for the exact text "1".
void read(Shell &shell);

// Rebuilds Brevant.xml from the current values, replacing the whole file.
// Throws BrevantError when the file cannot be written or would be larger than
// read takes (requireReadableSize); the earlier file then stays whole.
void write(const Shell &shell);

} // namespace Settings
