#pragma once

#include <array>
#include <string>
#include <string_view>

#include "console/console.hpp"

namespace orva {

// The sample spot feed, in the cluster's spot line format: "DX de ", the spotter's call and ":"
// in 11 columns, the frequency in kHz in 7, two blanks, the DX call in 13, a comment in 31 and the
// UTC time in 5.
inline constexpr std::array<std::string_view, 15> kSampleSpotRows = {
    "DX de Q1AA:      28090.4  OD5QX        RTTY                           1157Z",
    "DX de Q1BCD:     14020.3  OX3QZ        in SAC test                    1158Z",
    "DX de QA3BCE:    28009.3  KG4QV         qsx up                        1245Z",
    "DX de Q1BF:      24933.5  RW9QT                                       1248Z",
    "DX de QB2CDG:    21305.1  HL1QXZ       strong sig                     1245Z",
    "DX de Q1CEH:     28441.0  UA9QZX       SIBERIA 1245Z                  1248Z",
    "DX de QC2DFJ:    14025.3  HZ1QX                                       1251Z",
    "DX de QB2CDG:    21305.1  HL2QXZ       strong sig call cor.           1248Z",
    "DX de QD1G:      28508.4  AP2QXV                                      1251Z",
    "DX de Q1DH:      24901.9  TA1QX                                       1256Z",
    "DX de Q3EGK:     28416.8  UV9QZ                                       1255Z",
    "DX de Q1EJ:      28020.8  OX3QV                                       1255Z",
    "DX de Q1CEH:     28443.0  HK6QXZ       STRON SIGNAL!                  1302Z",
    "DX de QB2CDG:    21300.1  KL1QXV       zelda y/l                      1302Z",
    "DX de QB2CDG:    21300.1  HL1QXV       call corr. fat fingers this am 1303Z",
};

// The kept screen that comes back when the halted screen closes: the return screen page's, the
// clean screen page's, or none (the halted screen stays).
enum class ScreenToRestore { kReturnScreen, kCleanScreen, kNone };

// The previous-cluster-activity screen: the packet history with the sample spot rows over it,
// "Communications halted" until any key (waited for at `wait`), then the screen to restore back.
void show_comms_halted(Console& console, const std::array<std::string, 25>& packet_history,
                       ScreenToRestore screen_to_restore, const KeyWait& wait);

}  // namespace orva
