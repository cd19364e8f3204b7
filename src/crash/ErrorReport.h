#pragma once
#include <string>

// The text an error report sends and the address it is sent to.
//
// The query is the product name (spaces as "_", lower case), a space and
// "<ERRORREPORT>" + report [+ "<USER>" + description + "</USER>"] +
// "</ERRORREPORT>". Every byte of it outside A-Z a-z 0-9 - _ . ~ is sent as
// %XX, so that nothing in a module path or a description (line breaks, '#',
// '%', '<') can change the request line; ordinary form decoding gives the
// report text back unchanged.
namespace ErrorReport {
constexpr size_t kMaxDescription = 255;

// Up to kMaxDescription bytes (never cutting a UTF-8 character in two), with
// every byte below a space replaced by a space.
std::string CleanDescription(const std::string& text);
std::string Query(const std::string& product, const std::string& report, const std::string& description);
std::string PercentEncode(const std::string& text);
std::string PercentDecode(const std::string& text);
// endpoint + "?" + the encoded query.
std::string Url(const std::string& endpoint, const std::string& query);
// A leading home folder in a path becomes "~" (the user's name stays home).
std::string HideHome(const std::string& path, const std::string& home);
}  // namespace ErrorReport
