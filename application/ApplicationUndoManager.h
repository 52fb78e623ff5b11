#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include "application/Singleton.h"

namespace application
{
// The application's one undo manager. It starts with the framework's default
// limits; start-up calls useApplicationLimits() so that whole-library
// transactions can be kept in numbers.
class ApplicationUndoManager : public juce::UndoManager,
                               public Singleton<ApplicationUndoManager>,
                               public juce::DeletedAtShutdown
{
public:
    static constexpr int maxStoredUnits = 2000000;
    static constexpr int minTransactionsKept = 20;

    void useApplicationLimits() { setMaxNumberOfStoredUnits(maxStoredUnits, minTransactionsKept); }
};
} // namespace application
