// Files of older versions, written from the layouts that those versions used, for tests of their
// conversion. Each fixture holds the same content in the forms of the version that it claims, so that
// once converted it reads as the same content written today (version 34).
//
//     writeOldCourse(kCourseFile, folder.ref("v21.c6p"), 21);
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "core/files/file_ref.h"
#include "core/ids.h"

namespace loom {

/// The icons of the content, by title.
inline constexpr std::string_view kOldCourseTitles[] = {
    "Intro", "Chapter", "Chapter copy", "Setup", "Quiz", "Go", "Clip", "Frames", "Chime", "Sparkle"};

/// Creates a course in the slot, which must be free, writes the content in the forms of `version`, lets
/// `more` add to it, saves and closes it. Throws when a step fails. (Opening the file again in a program
/// that upgrades files would bring it up to date.)
void writeOldCourse(FileIndex slot, const FileRef& file, int version,
                    const std::function<void(FileIndex)>& more = {});

/// Gives a Movie or Sound icon the path of its media file in the form of `version`.
void writeOldMediaPath(IconId icon, std::string_view path, int version);

/// Names that became reserved: user variables ObjectOver (with a calculation that sets it) and
/// _xv_ObjectOver, and a loaded function URLEncode. Into an open course.
void writeReservedNames(FileIndex slot);

/// Makes a saved course, library or model one of the previous generation, which today's reader refuses.
void makePreviousGeneration(const FileRef& file);

/// Replaces the file's button list by one of the list version given (1 to 5), with plain buttons under the
/// numbers given and no information records. Into an open course.
void writeOldButtonList(FileIndex slot, int listVersion, std::span<const uint16_t> numbers);

}  // namespace loom
