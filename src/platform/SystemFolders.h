#pragma once

#include <QString>

// Where this desktop keeps things. Every path returned ends with "/".
namespace SystemFolders {

// The data root the program prefers: $KELVOR_ROOT, else ~/Kelvor/.
QString preferredRoot();

// The data root used when the preferred one is not usable: ${XDG_DATA_HOME:-~/.local/share}/3d/.
QString fallbackRoot();

// The folder for the fallback settings file and for hand-off files: ${XDG_CONFIG_HOME:-~/.config}/.
QString configFolder();

// The temporary-files folder.
QString tempFolder();

// Appends "/" when the path does not end in one.
QString withTrailingSlash(const QString &path);

} // namespace SystemFolders
