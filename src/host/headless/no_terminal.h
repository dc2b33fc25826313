#pragma once

#include "host/host_settings.h"

namespace host {

// Whether this looks like `ssh host kelvoran-plot` without -t: no terminal attached at all (no
// standard descriptor is one, and there is no controlling terminal), SSH_CONNECTION set, and
// standard input not a regular file (a file of keys is a script's own choice).
bool LikelySshWithoutTerminal(const EnvironmentReader& read);

}  // namespace host
