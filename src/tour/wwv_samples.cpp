/*
 * Assigns rows 0 to 5 of vars.wwv.table and leaves the rest of the report state alone. Each row is
 * one whole string, spaced with blanks under the heading, and the reports run from hour 21 back to
 * 08.
 */
#include "tour/wwv_samples.hpp"

namespace orva {

void set_up_wwv_table(ProgramVariables& vars) {
    vars.wwv.table[0] = " Date     Hour  SFI   A   K         Forecast                ";
    vars.wwv.table[1] =
        "1-Oct-1991  21   208  31   5  mnr stm pe=>mod/act-mn stm lvls         <QE1H>";
    vars.wwv.table[2] =
        "1-Oct-1991  15   200  15   3  MOD/UNS-ACT=>MOD/MOST ACT               <QF2J>";
    vars.wwv.table[3] =
        "1-Oct-1991  12   200  15   4  MOD/UNS-ACT => MOD/ACT                  <Q1GL>";
    vars.wwv.table[4] =
        "1-Oct-1991  09   200  15   5  LOW/MSTLY UNS-MNR STRM=>MOD/MST ACT    <Q2HMN>";
    vars.wwv.table[5] =
        "1-Oct-1991  08   200  15   4  LOW/MSTLY UNS => MOD/MSTLY ACT         <Q2HMN>";
}

}  // namespace orva
