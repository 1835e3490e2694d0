#pragma once

#include <string>

// The catalogue's numbered actions run in series, in catalogue order: the
// playbacks of one stem (BUTTON_GO1 to BUTTON_GO30), the fader playbacks,
// the encoders, the executors across their lines (BUTTON_EXECUTOR_01_06 is
// followed by BUTTON_EXECUTOR_02_01) and the executor lines themselves. An
// action without a number is a series of its own.

// The object kind whose catalogue lists the action, or -1 for a name none
// lists (one kept from a map file).
int catalogue_kind(const std::string& action);

// The action that follows in the series, taken from the catalogue; empty
// after a series' last action and for a name the catalogue lacks.
std::string next_in_series(const std::string& action);

// The action without its kind's prefix, as a user says it: "GO5" for
// BUTTON_GO5, "PLAYBACK_3" for FADER_PLAYBACK_3.
std::string short_action_name(const std::string& action);

// "BUTTON_GO1–BUTTON_GO16", or the one name when both ends are the same.
std::string action_range(const std::string& first, const std::string& last);
