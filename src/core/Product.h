#pragma once

// The product's name and version, used for the window caption, the user data
// folder, the single-instance names and the crash report.
namespace Product {
const char* Name();
const char* Version();
}  // namespace Product
