// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pages the web view shows in place of one that cannot be shown: the
// engine's own error page covers failed loads, these cover a stopped page
// and a refused certificate.
#include <webkit2/webkit2.h>

#include <string>

namespace veloxa {

std::string StoppedPage(const std::string& address, WebKitWebProcessTerminationReason reason);

// Names every problem in `flags`. The page offers no way past the refusal.
std::string CertificatePage(const std::string& address, GTlsCertificateFlags flags);

}  // namespace veloxa
