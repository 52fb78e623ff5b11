/*
 * Copies a factory template into a user scale or a user octave. For a scale, the template's note
 * records are passed straight to pasteUserTuningNotes. For an octave, a 3-byte-per-note buffer is
 * first built from keys 60 upward, with each semitone folded into the octave offset range. Every
 * attempt, applied or refused, triggers the data change broadcaster.
 */
#include "ui/tuningeditor/TuningTemplateApplication.h"

#include <cstdio>

#include "data/DataChangeBroadcaster.h"
#include "data/TuneOctData.h"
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

bool applyToUserScale(int selectedId, const x58316_data::UserTuning& target)
{
    // List ids start at 1, so id 1 is template index 0.
    const int templateIndex = selectedId - 1;
    if (templateIndex < 0 || templateIndex >= x58316_data::numTuningTemplates)
    {
        reportInvalidTemplate(templateIndex);
        return false;
    }
    x58316_data::pasteUserTuningNotes(target,
                                      reinterpret_cast<const uint8_t*>(x58316_data::tuningTemplates[templateIndex]));
    return true;
}

bool applyToUserOctave(int selectedId, const x58316_data::UserTuning& target)
{
    // Unlike the scale path, id 0 passes this check and then maps to template index 0.
    if (selectedId > x58316_data::numTuningTemplates || selectedId < 0)
    {
        reportInvalidTemplate(selectedId - 1);
        return false;
    }
    const int templateIndex = selectedId == 0 ? 0 : selectedId - 1;
    const auto& notes = x58316_data::tuningTemplates[templateIndex];
    uint8_t octave[x58316_data::tuneOctNotesSize];
    for (int i = 0; i < x58316_data::tuneOctNumNotes; ++i)
    {
        const auto& note = notes[firstOctaveKey + i];
        // The offset is kept as its 8-bit two's complement; the paste keeps
        // the low 7 bits.
        octave[i * 3] = (uint8_t) foldTemplateSemitoneIntoOctave(note.note);
        octave[i * 3 + 1] = note.centH;
        octave[i * 3 + 2] = note.centL;
    }
    x58316_data::pasteUserTuningNotes(target, octave);
    return true;
}
} // namespace

int foldTemplateSemitoneIntoOctave(int semitone)
{
    int offset = semitone - firstOctaveKey;
    // For example semitone 47 gives -13, which becomes -1. Semitone 84 gives 24, which becomes 12.
    // Semitone 48 stays at -12.
    while (offset < -12)
        offset += 12;
    while (offset > 23)
        offset -= 12;
    return offset;
}

bool applyTuningTemplate(int selectedId, const x58316_data::UserTuning& target)
{
    const bool applied = target.isOctave ? applyToUserOctave(selectedId, target) : applyToUserScale(selectedId, target);
    // This runs even when the id was refused.
    data::DataChangeBroadcaster::getInstance()->triggerAsyncUpdate();
    return applied;
}
} // namespace x58316_ui
