#include "ui/tuningeditor/TuningTemplateApplication.h"

#include <cstdio>

#include "data/CurrentTuneOctData.h"
#include "data/CurrentTuneScaleData.h"
#include "data/DataChangeBroadcaster.h"
#include "data/TuningEditState.h"
#include "data/TuningTemplates.h"

namespace x58316_ui
{
namespace
{
constexpr int firstOctaveKey = 60;

void reportInvalidTemplate(int templateIndex)
{
    std::printf("Preset Numbre is invalid:%03d\n", templateIndex);
}

bool applyToUserScale(int selectedId)
{
    const int templateIndex = selectedId - 1;
    if (templateIndex < 0 || templateIndex >= x58316_data::numTuningTemplates)
    {
        reportInvalidTemplate(templateIndex);
        return false;
    }
    auto* current = x58316_data::CurrentTuneScaleData::getInstance();
    current->pasteTuningTemplate(templateIndex);
    current->changed();
    return true;
}

bool applyToUserOctave(int selectedId)
{
    if (selectedId > x58316_data::numTuningTemplates || selectedId < 0)
    {
        reportInvalidTemplate(selectedId - 1);
        return false;
    }
    const int templateIndex = selectedId == 0 ? 0 : selectedId - 1;
    const auto& notes = x58316_data::tuningTemplates[templateIndex];
    for (int i = 0; i < x58316_data::tuneOctNumNotes; ++i)
    {
        const auto& note = notes[firstOctaveKey + i];
        // The offset is kept as its 8-bit two's complement; committing the
        // buffer keeps the low 7 bits.
        x58316_data::editTuneOctNotes[i * 3] = (uint8_t) foldTemplateSemitoneIntoOctave(note.note);
        x58316_data::editTuneOctNotes[i * 3 + 1] = note.centH;
        x58316_data::editTuneOctNotes[i * 3 + 2] = note.centL;
    }

    x58316_data::CurrentTuneOctData::commitEditBufferAsUndoStep();
    x58316_data::CurrentTuneOctData::getInstance()->changed();
    return true;
}
} // namespace

int foldTemplateSemitoneIntoOctave(int semitone)
{
    int offset = semitone - firstOctaveKey;
    while (offset < -12)
        offset += 12;
    while (offset > 23)
        offset -= 12;
    return offset;
}

bool applyTuningTemplate(int selectedId)
{
    const bool isUserScale = !x58316_data::isUserOctaveSelected();
    const bool applied = isUserScale ? applyToUserScale(selectedId) : applyToUserOctave(selectedId);
    data::DataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
    return applied;
}
} // namespace x58316_ui
