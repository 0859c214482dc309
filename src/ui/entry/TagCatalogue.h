#pragma once

#include <QString>

// The built-in tags of the tag picker: one line per entry, each line ending with CR LF. A line
// that begins with "+" is a group heading; the lines after it, up to the next heading, are its
// tags. The income catalogue has no headings.
namespace TagCatalogue {

const QString &expense();
const QString &income();

} // namespace TagCatalogue
