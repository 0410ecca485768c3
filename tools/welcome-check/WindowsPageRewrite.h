#pragma once

// A disc page, its style sheets and its scripts as the Windows launcher's IE11 engine receives them,
// for the preview's second picture: what the engine rules say that engine drops is dropped, as it
// drops it (the whole declaration, rule or at-rule, the whole script that it cannot parse), and a
// script run before the page's own takes away the objects and members it lacks. An approximation:
// the engine's own layout and fonts are not simulated.

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "CssFeatureScan.h"

namespace welcome::check {

// The style text without every construct the engine drops; each dropped byte but a line break becomes
// a space, so that what remains keeps its lines.
std::string StyleForWindows(std::string_view css, TCssText kind);

// Whether the engine parses the script; a script it cannot parse does not run at all.
bool WindowsEngineParses(std::string_view code);

// The script as the engine runs it: as it is, or blank when the engine cannot parse it.
std::string ScriptForWindows(std::string_view code);

// The page's text with its style elements, style attributes, script elements and handler attributes
// rewritten as above; the rest of the markup byte for byte.
std::string PageForWindows(const std::string& html);

// A script for the start of every document that deletes the globals, constructors, static functions and
// members the engine lacks, as the engine rules list them, so that a use throws and a feature test
// takes its fallback. Only those named in words are listed (all when words is null): a name that no
// page or script of the disc writes is one that none of them uses, and a shorter list costs each
// document less.
std::string WindowsGapsScript(const std::set<std::string>* words = nullptr);

// The words of the disc's pages and scripts, as a script's names are written.
std::set<std::string> ScriptWordsOnDisc(const std::filesystem::path& disc);

// The file name of a page's second picture, beside its first: "index.html.png" gives
// "index.html.windows.png".
std::string WindowsPictureName(const std::string& picture);

}  // namespace welcome::check
