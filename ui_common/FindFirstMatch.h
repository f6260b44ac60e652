#pragma once

#include <QString>

// The path of the first regular file in folder whose name matches pattern (wildcards '*' and
// '?', case ignored), in name order: folder, a '/' unless folder ends with one, and the name.
// Folders and special entries never match. Empty when either argument is empty or nothing matches.
QString FindFirstMatch(const QString& folder, const QString& pattern);
