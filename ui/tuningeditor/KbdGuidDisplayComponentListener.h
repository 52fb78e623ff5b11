#pragma once

// Told for every note that went on or off on the instrument (0-127), after
// the played-note tables were updated.
class KbdGuidDisplayComponentListener
{
public:
    virtual void guideNoteChanged(int note) = 0;

protected:
    ~KbdGuidDisplayComponentListener() = default;
};
