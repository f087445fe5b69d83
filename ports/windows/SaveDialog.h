#pragma once

#include "ports/SaveDialog.h"

namespace kestrune {

// The port in use: QFileDialog unless a test installed its own.
SaveDialogPort& saveDialog();
// Installs a port (nullptr restores the default); returns the previous one.
SaveDialogPort* setSaveDialogPort(SaveDialogPort* port);

} // namespace kestrune
