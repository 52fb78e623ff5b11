#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include "data/EditHistoryStep.h"
#include "data/LibraryData.h"

namespace x58316_action
{
// Replaces the programs, user scales and user octaves of the document
// library (texts and hashes included) with those of the given library.
// Message thread only.
class SetLibraryDataAction : public juce::UndoableAction
{
public:
    static constexpr int sizeInUnits = 107504;

    explicit SetLibraryDataAction(const x58316_data::LibraryData& newLibrary);
    ~SetLibraryDataAction() override = default;

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return sizeInUnits; }
    juce::UndoableAction* createCoalescedAction(juce::UndoableAction*) override { return nullptr; }

private:
    const x58316_data::LibraryData newLibrary;
    x58316_data::LibraryData oldLibrary;
    EditHistoryStep historyStep;
};
} // namespace x58316_action
