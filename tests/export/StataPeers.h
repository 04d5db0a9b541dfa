#pragma once

// Reads .dta files back with programs that share no code with ours: R haven
// and foreign, pandas and the ReadStat command. Each answers one line per
// variable so that tests compare plain text.

#include "foundation/TempFolder.h"
#include "support/RunCommand.h"

#include <cstdio>
#include <string>
#include <sys/wait.h>

inline TCommandRun RunShell(const std::string& command) {
    TCommandRun run;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.Out.append(buffer, n);
    const int status = ::pclose(pipe);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// haven: "name|format|variable label|value=label;...|values", a tagged
// missing value as ".a", a plain one as ".", dates as yyyy-mm-dd.
inline TCommandRun HavenDump(const TTempFolder& folder, const std::string& file) {
    const std::string script = folder.Write("haven.R", R"(
suppressMessages(library(haven))
d <- read_dta(commandArgs(TRUE)[1], encoding = "latin1")
for (n in names(d)) {
  x <- d[[n]]
  if (inherits(x, "Date") || is.character(x)) {
    v <- as.character(x); v[is.na(v)] <- "."
  } else {
    t <- na_tag(x); v <- format(as.numeric(x), digits = 15, trim = TRUE)
    v[is.na(x)] <- ifelse(is.na(t[is.na(x)]), ".", paste0(".", t[is.na(x)]))
  }
  l <- attr(x, "labels")
  ls <- if (is.null(l)) "" else paste0(format(as.numeric(l), digits = 15, trim = TRUE), "=", names(l), collapse = ";")
  lab <- attr(x, "label", exact = TRUE); if (is.null(lab)) lab <- ""
  cat(n, "|", attr(x, "format.stata"), "|", lab, "|", ls, "|", paste(v, collapse = ","), "\n", sep = "")
}
)");
    return RunShell("Rscript " + ShellQuoted(script) + " " + ShellQuoted(file));
}

// foreign: the release and "name:type" per variable, then the values as R prints them.
inline TCommandRun ForeignDump(const TTempFolder& folder, const std::string& file) {
    const std::string script = folder.Write("foreign.R", R"(
suppressMessages(library(foreign))
d <- read.dta(commandArgs(TRUE)[1], convert.factors = FALSE, convert.dates = FALSE)
cat("release", attr(d, "version"), "\n")
cat(paste0(names(d), ":", attr(d, "types")), "\n")
for (n in names(d)) cat(n, "|", paste(ifelse(is.na(d[[n]]), ".", as.character(d[[n]])), collapse = ","), "\n", sep = "")
)");
    return RunShell("Rscript " + ShellQuoted(script) + " " + ShellQuoted(file));
}

// pandas: "name|values" with missing values as "." and the value-label tables.
inline TCommandRun PandasDump(const TTempFolder& folder, const std::string& file) {
    const std::string script = folder.Write("pandas_dump.py", R"(
import sys, pandas as pd
with pd.io.stata.StataReader(sys.argv[1]) as r:
    d = r.read(convert_categoricals=False, convert_dates=False, convert_missing=False)
    labels = r.value_labels()
for c in d.columns:
    vals = ["." if pd.isna(x) else (x if isinstance(x, str) else "%g" % x) for x in d[c]]
    print(c + "|" + ",".join(vals))
for name in sorted(labels):
    print(name + ":" + ";".join("%d=%s" % (k, v) for k, v in sorted(labels[name].items())))
)");
    return RunShell("/usr/bin/python3 " + ShellQuoted(script) + " " + ShellQuoted(file));
}

// The ReadStat command: the file's values as CSV.
inline TCommandRun ReadStatCsv(const std::string& file) { return RunShell("readstat " + ShellQuoted(file) + " - "); }
