#pragma once

#include <unistd.h>

#include "platform/UniqueResource.h"

namespace welcome {

// A file descriptor, closed once when its owner goes; -1 holds nothing.
using TFileDescriptor = TUniqueResource<int, &close, -1>;

}  // namespace welcome
