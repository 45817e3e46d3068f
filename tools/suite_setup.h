#pragma once
// The suite set-up: makes a directory a suite that the programs can run in, as a list of
// small steps. The suite's files (settings file, sample lotto and ticket files, a sample
// report, help file, printer drivers ...) are made once, at build time, into the suite
// template, the data folder that is installed as share/quintra; the set-up makes the data
// directories, copies the template's files into them and links QNT05.EXE. A file or
// directory that exists already is kept as it is unless overwriting is asked for, so
// running the set-up over a user's suite only adds what is missing.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/colors.h"
#include "platform/platform.h"

namespace qnt {

// What a step works with: the suite directory as a platform, and what was done so far.
struct SetupContext {
  Platform& os;
  bool overwrite = false;
  std::vector<std::string> written;  // DOS paths of the files and directories made
  std::string error;                 // why the failing step failed
  std::string module_program = {};   // the qnt05 program QNT05.EXE links to; "": looked for
  std::string data_dir = {};         // host folder of the suite template that is copied

  // Writes a whole file (through a temporary file renamed over it); an existing file is
  // kept unless `overwrite`. False, with `error` set, when it cannot be written.
  bool PutFile(std::string_view path, const void* data, size_t size);
  bool PutFile(std::string_view path, std::string_view bytes) {
    return PutFile(path, bytes.data(), bytes.size());
  }
  // Makes a directory unless it exists.
  bool MakeDir(std::string_view path);
};

struct SetupStep {
  std::string name;
  std::function<bool(SetupContext&)> run;
};

// The steps of the set-up, in the order they run: data directories, the template's files,
// the module program.
std::vector<SetupStep> SuiteSetupSteps();
// The steps that make the suite template, in the order they run.
std::vector<SetupStep> SuiteTemplateSteps();

struct SetupOptions {
  bool overwrite = false;  // replace files that exist
  // The qnt05 program that QNT05.EXE links to; "": the one beside this program (or in the
  // build tree), else a stand-in script.
  std::string module_program = {};
  // The suite template to copy; "": the data folder of the running program (InstalledDataDir).
  std::string data_dir = {};
};

// Creates `dir` when it is missing and runs every step in it. False at the first failing
// step, with the step's name and reason in `error`. `written` (when given) receives the
// DOS paths of what was made.
bool MakeSuite(const std::string& dir, std::string& error, const SetupOptions& options = {},
               std::vector<std::string>* written = nullptr);

// Makes the suite template in `dir` (created when missing): every file a new suite gets,
// in the suite's layout, and the printer drivers' texts in drivers/ (which the set-up does
// not copy). What is there is overwritten. False, with the failing step in `error`.
bool MakeSuiteTemplate(const std::string& dir, std::string& error);

// The template's folder of driver texts (NAME.drv).
inline constexpr const char* kTemplateDriverTexts = "drivers";

// The colour sets the set-up writes into QNT.DEF: every pair readable in colour and on a
// monochrome screen.
ColorSet SuiteColors();
DialogColorSet SuiteDialogColors();

// The sample data, so that tests can check what the set-up wrote.
inline constexpr const char* kSampleLotto = "LOTTO649._L_";
inline constexpr const char* kSecondLotto = "LOTTO739._L_";

}  // namespace qnt
