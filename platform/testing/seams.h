// What tests put in place of a person at the screen and of the system (platform/hooks.h).
#pragma once

#include "platform/hooks.h"

using FileDialogRequest = vcl_detail::FileDialogRequest;
using PlatformSeams = vcl_detail::Hooks;

inline PlatformSeams& Seams() { return vcl_detail::hooks(); }
