/*
 * Holds fixed text lists that value-text kinds can point at. Each list is looked up by the clamped
 * value minus the parameter's minimum. The slider list has a text for every index from 0 to 99; an
 * index with no named control reads as its own number, so index 38 shows "-- 38 --". The scale
 * list uses the factory scale names for indexes 0 to 22, and from 23 on each numbered slot carries
 * its index plus one, so index 23 is "TUNE 24" and index 140 is "TUNE141". Indexes 128 to 133 are
 * UserScale1 to UserScale6 and 134 to 139 are UserOctave1 to UserOctave6, so a parameter with
 * range 0 to 139, such as Scale Set, ends at UserOctave6 and never reads the longer tail.
 */
#include "data/ParameterNameLists.h"

namespace x58316_data
{
// With a minimum of 0, value 0 reads "Disable" and value 1 reads "Enable". A parameter using this
// list needs a range of at most two values, or value minus minimum would pass index 1; likewise a
// parameter with range 0 to 78 reads only the first 79 slider texts.
const char* const disableEnableNames[numDisableEnableNames] = { "Disable", "Enable" };

// What the program's slider controls; "VCO1 OCTAVE" and "VCO2 OCTAVE" stand
// twice, as the instrument names them.
const char* const assignableParameterNames[numAssignableParameterNames] = {
    "-- 00 --", "-- 01 --", "-- 02 --", "-- 03 --", "-- 04 --", "-- 05 --", "-- 06 --", "-- 07 --", "-- 08 --",
    "-- 09 --", "-- 10 --", "-- 11 --", "-- 12 --", "VCO1 PITCH", "VCO1 SHAPE", "VCO1 OCTAVE", "VCO1 WAVE",
    "VCO2 PITCH", "VCO2 SHAPE", "VCO2 OCTAVE", "VCO2 WAVE", "VCO1 LEVEL", "VCO2 LEVEL", "CUTOFF", "RESONANCE",
    "SYNC/RING", "ATTACK", "DECAY", "EG INT", "EG TYPE", "EG TARGET", "LFO RATE", "LFO INT", "LFO TARGET", "LFO TYPE",
    "LFO MODE", "SEQ TRIG", "DRIVE", "-- 38 --", "SLIDE", "PORTAMENTO", "-- 41 --", "-- 42 --", "-- 43 --",
    "-- 44 --", "-- 45 --", "-- 46 --", "VEL TRACK", "KBD TRACK", "-- 49 --", "-- 50 --", "PROGRAM TUNE", "SCALE SET",
    "TUNING KEY", "VCO1 OCTAVE", "VCO2 OCTAVE", "PITCH BEND", "GATE TIME", "-- 58 --", "-- 59 --", "-- 60 --",
    "-- 61 --", "-- 62 --", "-- 63 --", "-- 64 --", "-- 65 --", "-- 66 --", "-- 67 --", "-- 68 --", "-- 69 --",
    "-- 70 --", "-- 71 --", "-- 72 --", "-- 73 --", "-- 74 --", "-- 75 --", "-- 76 --", "-- 77 --", "-- 78 --",
    "-- 79 --", "-- 80 --", "-- 81 --", "-- 82 --", "-- 83 --", "-- 84 --", "-- 85 --", "-- 86 --", "-- 87 --",
    "-- 88 --", "-- 89 --", "-- 90 --", "-- 91 --", "-- 92 --", "-- 93 --", "-- 94 --", "-- 95 --", "-- 96 --",
    "-- 97 --", "-- 98 --", "-- 99 --",
};

// Scale Set values: the 23 factory scales, numbered slots, the user scales
// and the user octaves.
const char* const scaleSetNames[numScaleSetNames] = {
    "Equal Temp", "Pure Major", "Pure Minor", "Pythagorean", "Werckmeister", "Kirnberger", "Slendro", "Pelog",
    "Ionian", "Dorian", "Aeolian", "Major Penta", "Minor Penta", "Reverse", "QZV001", "QZV002", "QZV003", "QZV004",
    "QZV005", "QZV006", "QJ001", "QJ002", "QJ003", "TUNE 24", "TUNE 25", "TUNE 26", "TUNE 27", "TUNE 28", "TUNE 29",
    "TUNE 30", "TUNE 31", "TUNE 32", "TUNE 33", "TUNE 34", "TUNE 35", "TUNE 36", "TUNE 37", "TUNE 38", "TUNE 39",
    "TUNE 40", "TUNE 41", "TUNE 42", "TUNE 43", "TUNE 44", "TUNE 45", "TUNE 46", "TUNE 47", "TUNE 48", "TUNE 49",
    "TUNE 50", "TUNE 51", "TUNE 52", "TUNE 53", "TUNE 54", "TUNE 55", "TUNE 56", "TUNE 57", "TUNE 58", "TUNE 59",
    "TUNE 60", "TUNE 61", "TUNE 62", "TUNE 63", "TUNE 64", "TUNE 65", "TUNE 66", "TUNE 67", "TUNE 68", "TUNE 69",
    "TUNE 70", "TUNE 71", "TUNE 72", "TUNE 73", "TUNE 74", "TUNE 75", "TUNE 76", "TUNE 77", "TUNE 78", "TUNE 79",
    "TUNE 80", "TUNE 81", "TUNE 82", "TUNE 83", "TUNE 84", "TUNE 85", "TUNE 86", "TUNE 87", "TUNE 88", "TUNE 89",
    "TUNE 90", "TUNE 91", "TUNE 92", "TUNE 93", "TUNE 94", "TUNE 95", "TUNE 96", "TUNE 97", "TUNE 98", "TUNE 99",
    "TUNE100", "TUNE101", "TUNE102", "TUNE103", "TUNE104", "TUNE105", "TUNE106", "TUNE107", "TUNE108", "TUNE109",
    "TUNE110", "TUNE111", "TUNE112", "TUNE113", "TUNE114", "TUNE115", "TUNE116", "TUNE117", "TUNE118", "TUNE119",
    "TUNE120", "TUNE121", "TUNE122", "TUNE123", "TUNE124", "TUNE125", "TUNE126", "TUNE127", "TUNE128", "UserScale1",
    "UserScale2", "UserScale3", "UserScale4", "UserScale5", "UserScale6", "UserOctave1", "UserOctave2", "UserOctave3",
    "UserOctave4", "UserOctave5", "UserOctave6", "TUNE141", "TUNE142", "TUNE143", "TUNE144", "TUNE145", "TUNE146",
    "TUNE147", "TUNE148", "TUNE149", "TUNE150", "TUNE151", "TUNE152", "TUNE153", "TUNE154", "TUNE155", "TUNE156",
    "TUNE157", "TUNE158", "TUNE159", "TUNE160", "TUNE161", "TUNE162", "TUNE163", "TUNE164", "TUNE165", "TUNE166",
    "TUNE167", "TUNE168", "TUNE169", "TUNE170", "TUNE171", "TUNE172", "TUNE173", "TUNE174", "TUNE175", "TUNE176",
    "TUNE177", "TUNE178", "TUNE179", "TUNE180", "TUNE181", "TUNE182", "TUNE183", "TUNE184", "TUNE185", "TUNE186",
    "TUNE187", "TUNE188", "TUNE189", "TUNE190", "TUNE191", "TUNE192", "TUNE193", "TUNE194", "TUNE195", "TUNE196",
    "TUNE197", "TUNE198", "TUNE199", "TUNE200", "TUNE201", "TUNE202", "TUNE203", "TUNE204", "TUNE205", "TUNE206",
    "TUNE207", "TUNE208", "TUNE209", "TUNE210", "TUNE211", "TUNE212", "TUNE213", "TUNE214", "TUNE215", "TUNE216",
    "TUNE217", "TUNE218", "TUNE219", "TUNE220", "TUNE221", "TUNE222", "TUNE223", "TUNE224", "TUNE225", "TUNE226",
    "TUNE227", "TUNE228", "TUNE229", "TUNE230", "TUNE231", "TUNE232", "TUNE233", "TUNE234", "TUNE235", "TUNE236",
    "TUNE237", "TUNE238", "TUNE239", "TUNE240", "TUNE241", "TUNE242", "TUNE243", "TUNE244", "TUNE245", "TUNE246",
    "TUNE247", "TUNE248", "TUNE249", "TUNE250", "TUNE251", "TUNE252", "TUNE253", "TUNE254", "TUNE255", "TUNE256",
};
} // namespace x58316_data
