// A path shortened to fit a field too narrow for it, without a window: what
// the user needs of a path is where it begins and the whole file name.
#pragma once

#include <functional>
#include <string>

// path itself when fits(path); otherwise the longest start of the path
// that fits before "..." and the last part of the path with the separator
// in front of it ("C:\Dokumente\Fin...\Zinsen rechnen.prf"; a folder keeps
// its final separator: "C:\Pro...\Zinsen_rechnen_cpp\"). When even "..."
// and the last part do not fit, those are returned. fits is asked
// O(log n) times.
std::string MiddleEllipsis(const std::string& path, const std::function<bool(const std::string&)>& fits);
