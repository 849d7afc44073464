/*
 * Runs Qt's own file dialog as a modal chooser that reports to a hook. Signals from the widget do
 * not call the hook themselves: they append actions to a queue, and the loop in run has runNoted
 * carry them out one at a time, outside Qt's signal handling. The chooser stays open until result_
 * is set, by accept, by end or by a posted quit. While a responder is installed, it takes the
 * place of that loop and calls the same methods on a dialog that is not shown.
 */
#include "platform/controls/file_chooser.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QTreeView>
#include <deque>

#include "platform/base/scope.h"
#include "platform/controls/message_box.h"
#include "platform/controls/modal_scope.h"
#include "platform/qt/chooser_extras.h"
#include "platform/qt/drawing_conversions.h"
#include "platform/qt/window_hosting.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/window.h"

namespace loom {
namespace {

constexpr QSize kChooserSize(660, 440);

FileChooserResponder& responder() {
    static FileChooserResponder current;
    return current;
}

FileChooserWatcher& watcher() {
    static FileChooserWatcher current;
    return current;
}

/// Choosers open over choosers, from their hooks.
int openChoosers = 0;

QString nameFilterOf(const FileTypeFilter& filter) {
    // Builds Qt's form of a filter: "Text" with "*.txt" and "*.log" becomes "Text (*.txt *.log)".
    // To Qt, "*.*" would match only names with a dot, so it is passed as "*".
    QStringList patterns;
    for (const std::string& pattern : filter.patterns)
        patterns << (pattern == "*.*" ? "*" : toQString(pattern));
    return toQString(filter.description) + " (" + patterns.join(' ') + ')';
}

/// Leaves confirming and cancelling to its listeners.
class ChooserWidget : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    std::function<void()> confirmed;
    std::function<void()> cancelled;

    // Qt calls these for its buttons, for Enter and Escape and when the window is closed. The base
    // versions are not called, so the dialog stays up until run ends. listen must have set both
    // functions by then, since calling an empty one throws.
    void accept() override { confirmed(); }
    void reject() override { cancelled(); }
};

class OpenChooser : public ChooserWithExtras {
public:
    explicit OpenChooser(const FileChooserSpec& spec)
        : spec_(spec), mustExist_(!spec.saving), defaultExtension_(spec.defaultExtension) {
        // Only Qt's own dialog has the child widgets that are looked up by name below and the grid
        // that takes the extra controls.
        widget_->setOption(QFileDialog::DontUseNativeDialog);
        widget_->setAcceptMode(spec.saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // AnyFile also when opening: whether the file must exist is left to checkSelection, as the
        // hook can change that while the chooser is open.
        widget_->setFileMode(spec.folders ? QFileDialog::Directory : QFileDialog::AnyFile);
        if (spec.folders) widget_->setOption(QFileDialog::ShowDirsOnly);
        if (!spec.title.empty()) widget_->setWindowTitle(toQString(spec.title));
        for (const FileTypeFilter& filter : spec.filters) nameFilters_ << nameFilterOf(filter);
        if (!nameFilters_.empty()) widget_->setNameFilters(nameFilters_);
        widget_->setDirectory(spec.folder.empty() ? QDir::currentPath()
                                                  : QString::fromStdString(spec.folder));
        nameField_ = widget_->findChild<QLineEdit*>("fileNameEdit");
        nameField_->setText(QString::fromStdString(spec.name));
        nameField_->selectAll();
        widget_->resize(kChooserSize);
        arrangeFileList();
        addExtras();
        // Connected last, so that the name, folder and filter set above queue no notes.
        listen();
    }

    FileChoice run() {
        tell({FileChooserNote::Opened});
        // Works on a copy, so the responder can be replaced while it runs. The hook or the watcher
        // may have ended the chooser already, in which case the responder is not asked.
        if (const FileChooserResponder user = responder()) {
            if (watcher()) watcher()(*this);
            if (!result_) user(*this, spec_);
        } else {
            widget_->show();
            if (watcher()) watcher()(*this);
            while (!result_) {
                runQtUntil([this] { return !noted_.empty() || isQuitPosted(); });
                // A quit ends the chooser as every modal loop does, and stays for the loop outside.
                if (isQuitPosted()) result_ = kCancelItem;
                runNoted();
            }
        }
        // The hook can still change the result here, as it is read afterwards. The path is filled
        // in after a cancel too, so a caller has to go by the result.
        tell({FileChooserNote::Closing});
        return {result_.value_or(kCancelItem), selectedPath(), folder()};
    }

    std::string folder() const override { return widget_->directory().absolutePath().toStdString(); }

    void bringToFront() override {
        if (!widget_->isVisible()) return;
        widget_->raise();
        widget_->activateWindow();
    }

    Bitmap snapshot() const override {
        // A chooser that a responder answers was never shown, so it is styled and laid out here
        // before its picture is taken.
        widget_->ensurePolished();
        if (QLayout* layout = widget_->layout()) layout->activate();
        return fromQImage(widget_->grab().toImage());
    }

    std::string selectedPath() const override {
        if (spec_.folders && typedPath().isEmpty()) return folder();
        const QString path = typedPath();
        const QFileInfo file(path);
        // With the default extension "txt", saving "report" gives "report.txt", while "report.v2"
        // has a dot and stays as it is. A folder stays too, and so does an existing file that is
        // being opened. Only the last part of the path is searched for a dot.
        const bool complete = path.isEmpty() || defaultExtension_.empty() || file.fileName().contains('.') ||
                              file.isDir() || (!spec_.saving && file.exists());
        return complete ? path.toStdString() : path.toStdString() + '.' + defaultExtension_;
    }

    void setName(std::string_view name) override {
        const QString text = QString::fromStdString(std::string(name));
        const QFileInfo file(text);
        // A full path in an existing folder is split: "/docs/a.txt" enters /docs and leaves
        // "a.txt" in the field. Other text goes into the field whole, for typedPath to resolve.
        // The notes this queues run before setName returns, unless a hook is the caller; then the
        // runNoted that called the hook runs them.
        const bool changesFolder = file.isAbsolute() && file.dir().exists();
        if (changesFolder) enterFolder(file.absolutePath());
        nameField_->setText(changesFolder ? file.fileName() : text);
        runNoted();
    }

    int fileType() const override {
        // indexOf gives -1 when there are no filters, which becomes 0. Of two filters with the
        // same text, the first is reported.
        return std::max<int>(0, nameFilters_.indexOf(widget_->selectedNameFilter()));
    }

    void setFileType(int position) override {
        if (position < 0 || position >= nameFilters_.size()) return;
        widget_->selectNameFilter(nameFilters_[position]);
        // Qt signals filterSelected only for a choice by the user. This note skips the queue, so a
        // hook that calls setFileType is entered again before its own call returns.
        tell({FileChooserNote::TypeChanged});
    }

    void setMustExist(bool mustExist) override { mustExist_ = mustExist; }
    void setDefaultExtension(std::string_view extension) override { defaultExtension_ = extension; }
    void setTickInterval(int milliseconds) override {
        milliseconds > 0 ? ticker_.start(milliseconds) : ticker_.stop();
    }

    bool accept(bool byEnter) override {
        const FileChooserEvent accepting{.note = FileChooserNote::Accepting, .byEnter = byEnter};
        if (spec_.folders) {
            if (!QFileInfo(QString::fromStdString(selectedPath())).isDir()) return false;
            if (tell(accepting) && !result_) result_ = kOkItem;
            return result_.has_value();
        }
        // Confirming a folder's name opens that folder rather than ending the chooser. An empty
        // name is no folder and goes on to checkSelection.
        if (QFileInfo(typedPath()).isDir()) {
            enterFolder(typedPath());
            nameField_->clear();
            return false;
        }
        // The order matters: the hook hears only of a name that passed the check, and the question
        // about replacing comes last because the hook may have changed the name or the extension.
        // If the hook called end, its result stands, whatever it answered.
        const bool accepted = checkSelection() && tell(accepting) && mayReplace();
        if (accepted && !result_) result_ = kOkItem;
        return result_.has_value();
    }

    // Only records the result. The running action finishes first, and notes still in the queue are
    // dropped.
    void end(int result) override { result_ = result; }

private:
    /// A panel beside the files takes its room from the chooser, which grows and shrinks with it.
    void panelWidened(int change) override { widget_->resize(widget_->width() + change, widget_->height()); }

    void arrangeFileList() {
        constexpr int kNameColumn = 0;
        constexpr int kTypeColumn = 2;
        QHeaderView* columns = widget_->findChild<QTreeView*>("treeView")->header();
        columns->setStretchLastSection(false);
        // This sets every column, so the name column gets its own mode afterwards. It then takes
        // the width that the others leave.
        columns->setSectionResizeMode(QHeaderView::ResizeToContents);
        columns->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
        columns->hideSection(kTypeColumn);
    }

    void addExtras() {
        const ParsedLayout layout =
            spec_.extras ? loadDialogLayout(spec_.extras) : LayoutNode{LayoutKind::Dialog};
        // A layout that fails to load is logged, and the chooser opens without extras. One with a
        // caption but no controls only renames the OK button.
        if (!layout) return qWarning("File chooser: %s", layout.error().c_str());
        if (!layout->text.empty()) widget_->setLabelText(QFileDialog::Accept, toQString(layout->text));
        if (layout->children.empty()) return;
        auto* grid = static_cast<QGridLayout*>(widget_->layout());
        QWidget* panel = createExtras(*layout);
        if (layout->word("frame") == "side") {
            // One column past the last and as tall as the whole grid. The chooser is widened by
            // the panel's width, so the file list keeps its own.
            grid->addWidget(panel, 0, grid->columnCount(), grid->rowCount(), 1, Qt::AlignTop);
            widget_->resize(kChooserSize + QSize(panel->width(), 0));
        } else {
            grid->addWidget(panel, grid->rowCount(), 1, 1, grid->columnCount() - 1, Qt::AlignLeft);
        }
    }

    void listen() {
        // Gives a slot that only queues the note; the hook is called later, from runNoted.
        const auto noting = [this](FileChooserNote note) {
            return [this, note] { noted_.push_back([this, note] { tell({note}); }); };
        };
        widget_->confirmed = [this] {
            // The OK button has the focus when it was pressed; Enter elsewhere presses it as the default.
            const bool byEnter = widget_->focusWidget() != okButton();
            // byEnter is settled when the button is pressed, because the focus may have moved by
            // the time the action runs.
            noted_.push_back([this, byEnter] { whileDisabled([this, byEnter] { accept(byEnter); }); });
        };
        widget_->cancelled = [this] { noted_.push_back([this] { end(kCancelItem); }); };
        QObject::connect(nameField_, &QLineEdit::textChanged, &ticker_,
                         noting(FileChooserNote::SelectionChanged));
        QObject::connect(widget_.get(), &QFileDialog::directoryEntered, &ticker_,
                         noting(FileChooserNote::FolderChanged));
        QObject::connect(widget_.get(), &QFileDialog::filterSelected, &ticker_,
                         noting(FileChooserNote::TypeChanged));
        // Shift+F1 asks about what has the focus, which in a chooser is the chooser itself.
        for (const QKeySequence& key :
             {QKeySequence(Qt::Key_F1), QKeySequence(QKeyCombination(Qt::SHIFT, Qt::Key_F1))}) {
            QObject::connect(new QShortcut(key, widget_.get()), &QShortcut::activated, &ticker_,
                             noting(FileChooserNote::Help));
        }
        QObject::connect(&ticker_, &QTimer::timeout, [this, tick = noting(FileChooserNote::Tick)] {
            // Ticks are skipped while an action runs. Otherwise a hook that shows a dialog would
            // find one queued for every interval that passed.
            if (!busy_) tick();
        });
    }

    void noteCommand(int item) override {
        noted_.push_back([this, item] {
            whileDisabled([=, this] { tell({FileChooserNote::Command, item}); });
        });
    }

    void runNoted() override {
        // A hook may call methods that come back here. The outer call is still looping and picks
        // up what they queued, so notes never run inside one another.
        if (busy_) return;
        const ScopedValue busy(busy_, true);
        while (!noted_.empty() && !result_) {
            // Taken off the queue before it runs, as the action may queue further notes behind it.
            const std::function<void()> action = std::move(noted_.front());
            noted_.pop_front();
            action();
        }
        // Qt greys the button while no name is entered, but a hook may keep files of its own.
        if (!mustExist_ && !spec_.saving) okButton()->setEnabled(true);
    }

    QPushButton* okButton() const {
        QDialogButtonBox* buttons = widget_->findChild<QDialogButtonBox*>();
        // Qt makes a Save or an Open button according to the accept mode, so this choice has to
        // match the constructor's.
        return buttons->button(spec_.saving ? QDialogButtonBox::Save : QDialogButtonBox::Open);
    }

    // Without a hook the answer is always yes. Only accept makes use of it.
    bool tell(const FileChooserEvent& event) { return !spec_.hook || spec_.hook(*this, event); }

    /// For steps that may show a dialog of ours, during which the chooser must take no input.
    void whileDisabled(const std::function<void()>& step) {
        // Disabling the chooser takes the focus from its field, so the field is remembered first
        // and gets the focus back once enabled. The QPointer turns null if the step destroys that
        // widget.
        const QPointer<QWidget> focus = widget_->focusWidget();
        widget_->setEnabled(false);
        step();
        widget_->setEnabled(true);
        if (!widget_->isVisible() || result_) return;
        widget_->raise();
        widget_->activateWindow();
        if (focus) focus->setFocus();
    }

    void enterFolder(const QString& folder) {
        widget_->setDirectory(folder);
        // Queued by hand, since Qt signals directoryEntered for a folder that the user enters, not
        // for setDirectory.
        noted_.push_back([this] { tell({FileChooserNote::FolderChanged}); });
    }

    QString typedPath() const {
        QString name = nameField_->text();
        if (name.trimmed().isEmpty()) return {};
        // Only the user's own home is expanded: "~/a.txt" is, "~other/a.txt" is not. A relative
        // name then counts from the folder that shows, so "../b/c.txt" in /docs/a gives
        // /docs/b/c.txt.
        if (name == "~" || name.startsWith("~/")) name.replace(0, 1, QDir::homePath());
        return QDir::cleanPath(widget_->directory().absoluteFilePath(name));
    }

    bool checkSelection() const {
        const QFileInfo file(QString::fromStdString(selectedPath()));
        // An empty name passes only when opening with mustExist_ off, where the hook may supply
        // files of its own.
        if (typedPath().isEmpty()) return !mustExist_ && !spec_.saving;
        if (!file.dir().exists())
            return complain("The folder \"" + file.absolutePath() + "\" does not exist.");
        if (mustExist_ && !file.isFile())
            return complain("The file \"" + file.fileName() + "\" was not found.");
        return true;
    }

    bool mayReplace() const {
        // Looks at the path with its default extension, so typing "a" asks about "a.txt" when that
        // exists. If the hook has already ended the chooser, nothing is asked.
        const QFileInfo file(QString::fromStdString(selectedPath()));
        if (!spec_.saving || result_ || !file.exists()) return true;
        return ask('"' + file.fileName() + "\" already exists.\nDo you want to replace it?",
                   {{"&Yes", kOkItem}, {"&No", kCancelItem}}) == kOkItem;
    }

    bool complain(const QString& text) const {
        ask(text, {{"OK", kCancelItem}});
        return false;
    }

    int ask(const QString& text, std::vector<MessageBoxButton> buttons) const {
        return showMessageBox({.owner = spec_.owner,
                               .caption = fromQString(widget_->windowTitle()),
                               .text = fromQString(text),
                               .icon = MessageIcon::Warning,
                               .buttons = std::move(buttons),
                               .defaultResult = kCancelItem,
                               .escapeResult = kCancelItem});
    }

    const FileChooserSpec& spec_;
    bool mustExist_;
    std::string defaultExtension_;
    std::optional<int> result_;
    // Actions waiting for runNoted, oldest first.
    std::deque<std::function<void()>> noted_;
    bool busy_ = false;
    QStringList nameFilters_;
    // Declared after spec_, which its initializer reads.
    std::unique_ptr<ChooserWidget> widget_ =
        std::make_unique<ChooserWidget>(windowWidget(topLevelWindow(spec_.owner)));
    QLineEdit* nameField_ = nullptr;
    /// Also the context of the connections, so that they end before the widget goes.
    QTimer ticker_;
};

}  // namespace

FileChoice runFileChooser(const FileChooserSpec& spec) {
    const ScopedValue open(openChoosers, openChoosers + 1);
    ModalScope modal;
    OpenChooser chooser(spec);
    const FileChoice choice = chooser.run();
    // The windows are enabled while the chooser still exists, because a disabled window could not
    // become active when the chooser goes.
    modal.enableWindows();
    return choice;
}

bool isFileChooserOpen() { return openChoosers > 0; }

FileChooserWatcher setFileChooserWatcher(FileChooserWatcher next) {
    // The previous function is handed back, so a caller can restore it.
    return std::exchange(watcher(), std::move(next));
}

FileChooserResponder setFileChooserResponder(FileChooserResponder next) {
    return std::exchange(responder(), std::move(next));
}

}  // namespace loom
