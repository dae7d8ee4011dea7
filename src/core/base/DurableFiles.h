#pragma once

#include <filesystem>
#include <string_view>

namespace korvane {

// File steps that neither a crash nor a power cut leaves half done: what a step writes is on the
// disk before it takes its name, and a name given is on the disk before the step returns. Each
// throws std::filesystem::filesystem_error on failure.

// Forces a file's content to the disk.
void syncFile(const std::filesystem::path& file);
// Forces a folder's entries (names made, renamed or removed) to the disk.
void syncFolder(const std::filesystem::path& folder);
// Renames, replacing a file of the new name in one step.
void renameDurably(const std::filesystem::path& from, const std::filesystem::path& to);
// The name beside a file under which it is written before it takes its own.
std::filesystem::path temporaryBeside(const std::filesystem::path& file);
// Copies through the temporary name beside the target, replacing a file of the target's name in
// one step; a half-made copy never stands under the real name. The temporary goes on failure.
void copyThroughTemporary(const std::filesystem::path& from, const std::filesystem::path& to);

// Appends text to a file (made when absent) in one write and forces it to the disk: a crash or
// a stop leaves the file with all of it or none of it.
void appendWhole(const std::filesystem::path& file, std::string_view text);

}  // namespace korvane
