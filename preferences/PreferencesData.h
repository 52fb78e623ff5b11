#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

#include "application/Singleton.h"
#include "preferences/PreferencesWriteNotice.h"

namespace x58316_preferences
{
// Preference keys.
extern const juce::String midiPortAutoScanKey;        // "MidiPortAutoScan"
extern const juce::String autoReceiveKey;             // "AutoReceive"
extern const juce::String warnBeforeWritingKey;       // "WarnBeforeWriting"
extern const juce::String midiInPortKey;              // "MidiInPort"
extern const juce::String midiOutPortKey;             // "MidiOutPort"
extern const juce::String lastSavedFolderKey;         // "LastSavedFolder"
extern const juce::String showPresetWindowKey;        // "ShowPresetWindow"
extern const juce::String programListHeightKey;       // "ProgramListHeight"
extern const juce::String mainWindowWidthKey;         // "MainWindowWidth"
extern const juce::String mainWindowHeightKey;        // "MainWindowHeight"
extern const juce::String mainWindowPositionXKey;     // "MainWindowPositionX"
extern const juce::String mainWindowPositionYKey;     // "MainWindowPositionY"
extern const juce::String mainWindowSplitPositionKey; // "MainWindowSplitPosition"
extern const juce::String presetWindowWidthKey;       // "PresetWindowWidth"
extern const juce::String presetWindowHeightKey;      // "PresetWindowHeight"
extern const juce::String presetWindowPositionXKey;   // "PresetWindowPositionX"
extern const juce::String presetWindowPositionYKey;   // "PresetWindowPositionY"

// The user's settings, kept as the parsed element tree of
// "PreferencesData.xml" for the whole run and written back by save() and on
// destruction. Keys are matched against element tags ignoring case. Message
// thread only.
class PreferencesData : public Singleton<PreferencesData>, public juce::DeletedAtShutdown
{
public:
    PreferencesData();
    ~PreferencesData() override;

    static const juce::String folderName;   // "VANTOR solvarine Zadov Ozodarezi"
    static const juce::String fileName;     // "PreferencesData.xml"
    static const juce::String rootTag;      // "PreferencesData"
    static const juce::String valueAttribute; // "Value"

    // The preferences file; creates its folder when missing.
    static juce::File getPreferencesFile();
    static juce::File getPreferencesFolder();

    juce::XmlElement* getOrCreateElement(const juce::String& key);

    void setString(const juce::String& key, const juce::String& value);
    void setInt(const juce::String& key, int value);
    void setBool(const juce::String& key, bool value);

    juce::String getString(const juce::String& key, const juce::String& fallback) const;
    int getInt(const juce::String& key, int fallback) const;
    bool getBool(const juce::String& key, bool fallback) const;

    // Create the element only when no element of that key exists; an
    // existing one is left alone even without a value.
    void setStringIfAbsent(const juce::String& key, const juce::String& value);
    void setBoolIfAbsent(const juce::String& key, bool value);
    void setIntIfAbsent(const juce::String& key, int value);

    bool hasElement(const juce::String& key) const { return findElement(key) != nullptr; }

    // Writes the whole tree through a temporary file, so a failed write
    // leaves the previous file in place; links are followed to the real
    // file. An unreadable file that could not be kept aside is never
    // overwritten: nothing is saved then. A failure is said on standard
    // output, and noted for tellWriteProblemTo.
    void save();

    // From now on the first problem of the run that keeps the settings from
    // being saved goes to tell, once in the run: one a save met before, or
    // else one known now (the file cannot be written, or must not be), or
    // else the first save that fails later. An empty function stops it:
    // nothing is told while none is set (the windows that tell it are gone).
    void tellWriteProblemTo(std::function<void(const PreferencesWriteProblem&)> tell);

    // The start-up defaults for the keys that have one.
    void writeDefaults();

    const juce::XmlElement& getRoot() const { return *root; }

private:
    const juce::XmlElement* findElement(const juce::String& key) const;
    const juce::String* findValue(const juce::String& key) const;
    void load();
    void noteWriteProblem(const PreferencesWriteProblem& problem);

    std::unique_ptr<juce::XmlElement> root;
    // The file did not parse and no copy of it could be made.
    bool mustNotOverwriteFile = false;
    PreferencesWriteNotice writeNotice;
    std::function<void(const PreferencesWriteProblem&)> tellWriteProblem;
};

// The integer reading of a preference text, like C's atoi: leading blanks,
// an optional sign, then decimal digits up to the first other character
// (clamped to the int range); 0 without digits.
int parseIntegerLikeAtoi(const juce::String& text);

// The boolean reading of a preference text: true when its first character
// after leading white space is one of 1, t, T, y, Y.
bool parseBooleanText(const juce::String& text);
} // namespace x58316_preferences
