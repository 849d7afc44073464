/*
 * Checks how an alert's catalogue entry and its arguments become the text and answers of a box,
 * and how the trace log writes its entries. The alert tests create an AlertRecorder before they
 * show anything and read the boxes back from it. The log tests switch a stored setting and read
 * the log file back, so they delete the old file before they compare its beginning and leave the
 * setting without a value when done.
 */
#include <gtest/gtest.h>

#include "core/alerts/alert_catalogue.h"
#include "core/alerts/internal_error.h"
#include "core/alerts/trace_log.h"
#include "core/error_text.h"
#include "core/files/fs_file.h"
#include "core/files/fs_paths.h"
#include "core/program_info.h"
#include "core/settings/settings.h"
#include "platform/system/clock.h"
#include "platform/system/machine.h"
#include "platform/system/paths.h"
#include "support/alert_recorder.h"

namespace loom {
namespace {

TEST(Alerts, EveryDefinitionHasButtonsAndTheMessagesItsTextNeeds) {
    for (const auto& [alert, definition] : alertCatalogue()) {
        SCOPED_TRACE(int(alert));
        EXPECT_FALSE(definition.buttons.empty());
        EXPECT_FALSE(definition.text.empty());
        // A text with %m takes a message from the definition's list, so that list must not be
        // empty.
        EXPECT_TRUE(definition.text.find("%m") == std::string::npos || !definition.messages.empty());
    }
}

TEST(Alerts, SelectorsComeBeforeValuesAndButtonsTakeTheirPlaces) {
    AlertRecorder alerts;
    // 3 and 6 select messages and do not appear as numbers; the other arguments fill the text in
    // order. The %m inside the inserted "100%m" stays as it is, so inserted text is not expanded
    // again.
    alertShow(Alert::SomeAttachedIconsSelected, 3, 6, "100%m", 4, 2);
    const AlertBox box = alerts.shown().at(0);
    EXPECT_EQ(box.text, "Decision \"100%m\" has 4 icons attached, but only 2 are selected.  Copy...");
    EXPECT_EQ(box.kind, AlertKind::Question);
    EXPECT_EQ(box.buttons.at(1).caption, "&All Attached Icons");
    // The second button in the list answers Third: the answer belongs to the button, not to its
    // place.
    EXPECT_EQ(box.buttons.at(1).answer, AlertAnswer::Third);
    EXPECT_EQ(box.answerOf("cancel"), AlertAnswer::Second);
}

TEST(Alerts, AMissingMessageIsEmptyAndALongTextIsCut) {
    AlertRecorder alerts;
    // Selector 99 has no message, so nothing stands between the two spaces.
    alertShow(Alert::NoRoom, 99);
    EXPECT_TRUE(alerts.lastText().starts_with("The  is full."));
    alertShow(Alert::BadExpression, std::string(500, 'x'));
    EXPECT_EQ(alerts.lastText().size(), 299u);
}

TEST(Alerts, AnInsertedTextThatEndsItsSentenceIsNotEndedTwice) {
    AlertRecorder alerts;
    // This error text brings its own full stop, which must not be doubled by the one in the
    // alert's text. The disk error below has none, so there the alert's stop stays.
    alertShow(Alert::FileError, 1, "a.c6p", fileErrorText(Error::BadFileName));
    EXPECT_TRUE(alerts.lastText().ends_with("Please use a valid name.")) << alerts.lastText();
    alertShow(Alert::FileError, 1, "a.c6p", fileErrorText(Error::DiskFull));
    EXPECT_EQ(alerts.lastText(),
              "The file \"a.c6p\" cannot be opened because the following error has occurred: disk is full.");
    // Only the stop straight after the text goes; one after a number stays.
    alertShow(Alert::SomeAttachedIconsSelected, 3, 6, "end.", 4, 2);
    EXPECT_EQ(alerts.lastText(), "Decision \"end.\" has 4 icons attached, but only 2 are selected.  Copy...");
}

TEST(Alerts, AMissingAlertIsReportedAndQuitEndsTheProgram) {
    AlertRecorder alerts;
    EXPECT_EQ(alertShow(Alert(9999)), AlertAnswer::First);
    EXPECT_NE(alerts.lastText().find("#9999"), std::string::npos);
    // Second quits from the box that reports a missing alert: alertShow throws, and a box titled
    // Internal Error is the last one recorded.
    alerts.answerNext(AlertAnswer::Second);
    EXPECT_THROW(alertShow(Alert(9999)), InternalError);
    EXPECT_EQ(alerts.shown().back().title, "Internal Error");
    EXPECT_EQ(alerts.lastText(), "message, 284");
}

TEST(Alerts, ADeferredAlertComesOnceFromALaterPoll) {
    AlertRecorder alerts;
    InjectedClock clock;
    alertDefer(Alert::BadExpression, 0, "unused", Error::DiskFull);
    // Polling at once must show nothing; the box comes only with the poll after the clock has
    // moved on by 500.
    taskPollAll();
    EXPECT_TRUE(alerts.shown().empty());
    clock.advance(500);
    EXPECT_FALSE(taskPollAll());
    EXPECT_EQ(alerts.lastText(), "disk is full Please correct your expression.");
}

TEST(TraceLog, IsWrittenOnlyWhileSwitchedOn) {
    (void)fsDelete(traceLogFile());
    ASSERT_TRUE(writeSetting("Debug", "ShowErrors", "true"));
    EXPECT_TRUE(sysTraceWrite("First", "one"));
    EXPECT_TRUE(sysTraceWrite("Second", "two"));
    ASSERT_TRUE(writeSetting("Debug", "ShowErrors", std::nullopt));
    EXPECT_FALSE(sysTraceWrite("Third", "three"));

    // A log that cannot be read becomes an empty text, which fails the checks for what must be
    // present.
    const std::string log(asText(fsReadFile(traceLogFile()).valueOr({})));
    EXPECT_TRUE(log.starts_with("+++ First: one\n"));
    // The program's path as this machine writes it.
    EXPECT_NE(log.find('\n' + pathForDisplay(programPath()) + ' ' + versionText() + '\n'), log.npos) << log;
    // An empty line ends the first entry, so the next heading follows two line breaks.
    EXPECT_NE(log.find("\n\n+++ Second: two\n"), log.npos);
    EXPECT_EQ(log.find("Third"), log.npos);
    // Without a course there is neither a course nor a records line, and the entry still ends empty.
    EXPECT_EQ(log.find("Course: "), log.npos);
    EXPECT_EQ(log.find("Records: "), log.npos);
    EXPECT_TRUE(log.ends_with("\n\n"));
}

TEST(TraceLog, IsSwitchedOnByAValueThatBeginsWithYTOr1AndCutsItsLabel) {
    // The first character decides: Yonder switches the log on just as yes does, while an empty or
    // absent value leaves it off.
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {"yes", true}, {"True", true}, {"1", true}, {"Yonder", true},
        {"no", false}, {"0", false},   {"", false}, {std::nullopt, false},
    };
    for (const auto& [value, on] : cases) {
        ASSERT_TRUE(writeSetting("Debug", "ShowErrors", value));
        EXPECT_EQ(sysTraceWrite("Switch", "value"), on) << value.value_or("(none)");
    }
    (void)fsDelete(traceLogFile());
    ASSERT_TRUE(writeSetting("Debug", "ShowErrors", "Y"));
    // The label has 29 characters, of which the entry keeps the first 20.
    EXPECT_TRUE(sysTraceWrite("A label of thirty characters!", "text"));
    ASSERT_TRUE(writeSetting("Debug", "ShowErrors", std::nullopt));
    EXPECT_TRUE(
        asText(fsReadFile(traceLogFile()).valueOr({})).starts_with("+++ A label of thirty ch: text\n"));
}

}  // namespace
}  // namespace loom
