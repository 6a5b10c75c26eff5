// The jobs of the command line, done without a screen: the reports of the
// list (worksheets, charts, a relationship) written to standard output or a
// file, the search's matches listed, and the database exported as GEDCOM. Messages go to standard error, each beginning
// "kinscribe: ".
#pragma once

#include "driver/commandline.h"

#include <optional>

// The exit status: exitSuccess, or exitJobFailed with the reason on stderr.
// A standard output whose reader has gone (a pipe closed early) stops the job
// quietly with exitJobFailed. A database file that cannot be read throws
// FatalError, as in the interactive program.
// A report of the list: worksheets, a chart, a relationship; its RINs
// checked as Know RIN checks them.
int runReportJob(const ReportJob& job);
int runFindJob(const FindJob& job);
// Warnings of damaged data go to stderr as they are met; the export goes on.
int runGedcomJob(const GedcomJob& job);
// The site written whole beside its folder and put in its place; a folder
// that is no site of this command's refused with exitJobFailed.
int runSiteJob(const SiteJob& job);
// The findings of the checks, and their counts on stderr; exitFindings when
// there is one, exitSuccess when there is none.
int runCheckJob(const CheckJob& job);

// The whole command line: a job, the help or the version, and its exit
// status; usage errors answered with the command's usage line and
// exitUsageError. Nothing when the arguments ask for the interactive program.
std::optional<int> runCommandLine(int argc, char** argv);
