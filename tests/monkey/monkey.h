#pragma once

// A user without a plan: chooses menu items, clicks, drags and types at random. One seed always gives the
// same actions, as long as the program is the same.

#include <deque>
#include <functional>
#include <random>
#include <string>

#include "platform/controls/menu.h"
#include "platform/windows/automation.h"
#include "support/temp_folder.h"

namespace loom {

class Monkey {
public:
    /// Answers all alerts, choosers and pop-up menus while it lives. Files go into `folder`.
    Monkey(uint32_t seed, const TempFolder& folder, std::function<void(const std::string&)> log);
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;
    ~Monkey();

    /// For the idle handler: does the next step of an action.
    void step();
    int actionCount() const { return actionCount_; }

private:
    void planAction();
    void planMenuChoice();
    void planPaletteDrop();
    void planClick(Point at, MouseKey button);
    void planDrag(Point from, Point to);
    void planKey();
    void planText();
    void planWithModifier(const std::function<void()>& plan);

    std::optional<MenuEntry> anyEntry(Menu menu, Window owner);
    Window anyWindow();
    Point anyPointIn(Window window);
    int below(int limit) { return int(random_() % uint32_t(std::max(limit, 1))); }
    template <typename Range>
    auto anyOf(const Range& range) {
        return *(std::begin(range) + below(int(std::size(range))));
    }

    std::mt19937 random_;
    std::function<void(const std::string&)> log_;
    std::deque<std::function<void()>> steps_;
    int actionCount_ = 0;
};

}  // namespace loom
