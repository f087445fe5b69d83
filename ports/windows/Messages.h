#pragma once

#include "ports/Messages.h"

namespace kestrune {

// The port in use: QMessageBox unless a test installed its own.
MessagePort& messages();
// Installs a port (nullptr restores the default); returns the previous one.
MessagePort* setMessagePort(MessagePort* port);

} // namespace kestrune
