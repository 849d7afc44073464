#pragma once

// What the Functions and Variables windows say about the language, from resources/help/.

#include <span>
#include <string>
#include <string_view>

#include "lang/functions/function_ids.h"
#include "lang/variables/system_variable_ids.h"

namespace loom {

/// Each text is the form of use, CR LF, and a description; it is empty when there is none.
std::string sysfnHelpText(SysFn function);
std::string sysvarDescription(SysVar variable);

/// A statement or a group of operators, listed among the functions in the category `Language`.
struct LanguageElement {
    FunctionId id;  ///< Names it in lists; it cannot be called.
    std::string_view name;
};

std::span<const LanguageElement> languageElements();
std::string languageElementHelpText(const LanguageElement& element);

}  // namespace loom
