// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/error_pages.h"

#include <utility>
#include <vector>

namespace veloxa {
namespace {

std::string Escape(const std::string& text) {
  gchar* escaped = g_markup_escape_text(text.c_str(), -1);
  std::string result(escaped);
  g_free(escaped);
  return result;
}

std::string Page(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + Escape(title) +
         "</title></head><body style=\"font-family: sans-serif; margin: 2em\"><h1>" + Escape(title) + "</h1>" + body +
         "</body></html>";
}

}  // namespace

std::string StoppedPage(const std::string& address, WebKitWebProcessTerminationReason reason) {
  std::string why;
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED:
      why = "The program showing it crashed.";
      break;
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
      why = "It used more memory than allowed.";
      break;
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
      why = "It was ended.";
      break;
  }
  return Page("The page stopped", "<p>The page <b>" + Escape(address) + "</b> stopped working. " + Escape(why) +
                                      "</p><p>Click Refresh to load it again.</p>");
}

std::string CertificatePage(const std::string& address, GTlsCertificateFlags flags) {
  static const std::vector<std::pair<GTlsCertificateFlags, const char*>> kProblems = {
      {G_TLS_CERTIFICATE_UNKNOWN_CA, "It is not signed by an authority this computer trusts."},
      {G_TLS_CERTIFICATE_BAD_IDENTITY, "It was issued for a different site."},
      {G_TLS_CERTIFICATE_NOT_ACTIVATED, "It is not valid yet."},
      {G_TLS_CERTIFICATE_EXPIRED, "It has expired."},
      {G_TLS_CERTIFICATE_REVOKED, "It has been revoked."},
      {G_TLS_CERTIFICATE_INSECURE, "It uses an insecure algorithm."},
      {G_TLS_CERTIFICATE_GENERIC_ERROR, "It could not be checked."},
  };
  std::string problems;
  for (const auto& [flag, text] : kProblems) {
    if (flags & flag) problems += "<li>" + Escape(text) + "</li>";
  }
  if (problems.empty()) problems = "<li>It could not be checked.</li>";
  return Page("Secure connection refused", "<p>The site <b>" + Escape(address) +
                                               "</b> sent a certificate that cannot be trusted, so the page was not "
                                               "loaded:</p><ul>" +
                                               problems + "</ul>");
}

}  // namespace veloxa
