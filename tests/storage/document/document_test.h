/*
 * Sets up storage, a temporary folder and an alert recorder around each test. Tests build a
 * flowline with append, write it with saveNew or a save of their own, and read the titles back
 * through reopened. The helpers work on the one course in kCourseFile, so opening another closes
 * it first.
 */
#pragma once

#include <gtest/gtest.h>

#include "core/memory.h"
#include "storage/document/course.h"
#include "storage/document/file_save.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/slots/file_slot.h"
#include "support/alert_recorder.h"
#include "support/temp_folder.h"

namespace loom {

/// Storage without a course, and a folder for the author's files.
class DocumentTest : public testing::Test {
protected:
    using Titles = std::vector<std::string>;
    using Alerts = std::vector<Alert>;

    static constexpr IconId kTop = topIcon(kCourseFile);

    DocumentTest() {
        memInitBudget();
        storageStart();
    }
    ~DocumentTest() override {
        storageEnd();
        // Derived tests register themselves as hosts, and these pointers must not outlive them.
        documentHosts() = {};
    }

    static IconId append(std::string_view title) {
        const IconId icon = iconCreate(kCourseFile, IconType::Map, title);
        iconLinkLast(icon, kTop);
        // Marks the file by hand, so that the new icon counts as an unsaved change.
        fileSetModified(kCourseFile);
        return icon;
    }

    static Titles flowline() {
        Titles titles;
        for (IconId icon = iconFirstChild(kTop); icon; icon = iconNextSibling(icon))
            titles.push_back(iconGetTitle(icon));
        return titles;
    }

    /// Makes a course with one icon, and leaves it open.
    void saveNew(std::string_view name, std::string_view title) {
        courseClose();
        ASSERT_EQ(courseNew(), Error::None);
        append(title);
        ASSERT_EQ(fileSaveAs(kCourseFile, folder.ref(name)), Error::None);
    }

    Titles reopened(std::string_view name) {
        courseClose();
        // A fatal assertion cannot stand in a function that returns a value.
        EXPECT_EQ(courseOpen(folder.ref(name)), Error::None) << name;
        return flowline();
    }

    TempFolder folder;
    AlertRecorder alerts;
};

}  // namespace loom
