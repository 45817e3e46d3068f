#include "shell/shell.h"

#include <iostream>

#include "kit/text/pad.h"
#include "shell/launcher.h"
#include "shell/main_menu.h"

namespace qnt {
namespace {

// The module table: the file that must exist and the command run, by item code 1..5, and
// the program of this suite that the set-up links the file to (none for the modules that
// lie outside it).
struct Module {
  const char* file;
  const char* command;
  const char* program;
};
constexpr Module kModules[] = {
    {"QNT01.EXE", "QNT01", nullptr}, {"QNT02.EXE", "QNT02", nullptr},
    {"QNT03.EXE", "QNT03", nullptr}, {"QNT04.EXE", "QNT04", nullptr},
    {"QNT05.EXE", "QNT05", "qnt05"},
};

// How the command interpreter gets a host path: quoted when it holds a blank.
std::string CommandWord(const std::string& path) {
  return path.find_first_of(" \t") == std::string::npos ? path : "\"" + path + "\"";
}

const AttrPair kHelpLineAttr{126, 112};

}  // namespace

Shell::Shell(Platform& os, Terminal& term, ShellOptions options)
    : con_(term), suite_(os), message_(con_, suite_.def), options_(std::move(options)) {
  suite_.prompt = &message_;
  if (!options_.run_module) options_.run_module = DefaultModuleRunner(suite_, con_);
}

void Shell::ClearScreen() {
  con_.screen.Clear(kShellTextAttr);
}

void Shell::ShowHelpLine(const std::string& text) {
  con_.screen.Write(Screen::kRows, 1, CentreIn(text, Screen::kCols),
                    con_.screen.Pick(kHelpLineAttr));
}

int Shell::Run() {
  ClearScreen();
  quit_ = false;
  LoadSuiteDef(suite_);
  if (!InitHelp()) return 1;
  // The menu takes the colours QNT.DEF holds now and keeps them for the whole run.
  menu_ = BuildMainMenu(con_, ColorSet::FromBytes(suite_.def.Colors));
  if (int e = NumberOf(menu_->InitError()); e != 0) {
    (options_.out ? *options_.out : std::cout) << "Error initializing QUINTRA menu " << e << '\n';
    DoneHelp();
    return 1;
  }
  while (!quit_) {
    LoadSuiteDef(suite_);
    DrawLogo();
    menu_->SetMouse(true);
    menu_->SetHelpProc([this](int topic) { HelpRequest(topic); });
    menu_->SetHelpTopic(1);
    menu_->SetHelpLineProc([this](const std::string& line) { ShowHelpLine(line); });
    DrawStatusLine();
    menu_->Draw();
    menu_->Process();
    if (menu_->LastCommand() != kCmdSelect) {
      quit_ = true;  // Esc or the right mouse button: no confirmation
      break;
    }
    Dispatch(menu_->ChosenCode());
    if (lost_image_) return 1;   // nothing of the shell can be trusted any more
    if (end_program_) return 0;  // Alt-X in the report viewer: no return to the menu
  }
  menu_->Erase();
  menu_.reset();
  DoneHelp();
  ClearScreen();
  con_.Flush();
  return con_.Stopping() ? StopExitCode(con_) : 0;
}

void Shell::Dispatch(int code) {
  switch (code) {
    case kCodeWinningNumbers:
    case kCodeReports:
    case kCodeTickets:
    case kCodeDazizEdez:
    case kCodeBetSlips:
      RunModule(code);
      break;
    case kCodeQuit:
      quit_ = true;
      break;
    case kCodeGroupForm:
      ShowOrPrintTextFile("GroupFRM.txt", false);
      if (!end_program_ && MessagePrompt(suite_, " Printer is ready   y/N ") == 'Y')
        ShowOrPrintTextFile("GroupFRM.TXT", true);
      break;
    case kCodeReportHardCopy:
      ShowOrPrintTextFile("QUINTRA.rep", true);
      break;
    case kCodeReportScreenCopy:
      ShowOrPrintTextFile("QUINTRA.rep", false);
      break;
    case kCodeReportDiskCopy:
      CopyReportFile("QUINTRA.rep");
      break;
    default:
      break;
  }
}

void Shell::RunModule(int code) {
  const Module& m = kModules[code - 1];
  // Nothing of the menu may stay active while the module runs.
  menu_->SetMouse(false);
  menu_->Erase();
  ClearScreen();
  std::string command = m.command;
  if (!FileExists(suite_, m.file)) command = m.program ? ModuleInstead(m.file, m.program) : "";
  if (command.empty()) {
    MessagePrompt(suite_, std::string(" ") + m.file + " file not found ");
  } else if (int result = options_.run_module(command); result == kSwapFatal) {
    lost_image_ = true;
    return;
  } else if (result == kModuleNotRun) {
    MessagePrompt(
        suite_, std::string(" The command interpreter (COMSPEC) could not run ") + m.command + " ");
  } else if (result != 0) {
    MessagePrompt(suite_, " Error in a file ");
  }
  ClearScreen();
}

std::string Shell::ModuleInstead(const char* file, const char* program) {
  Platform& os = suite_.os;
  const std::string f = file, p = program;
  std::string target;
  if (os.ReadLink(file, target) != 0) {
    Note("qntmenu: this folder has no " + f + "; `qntsetup .` in it links " + f + " to the " + p +
         " program");
    return "";
  }
  std::string beside = os.ProgramDir();
  if (!beside.empty() && beside.back() != '/') beside += '/';
  beside += p;
  if (PlatformFileExists(os, beside)) {
    Note("qntmenu: " + f + " links to " + target + ", which is gone, so " + beside +
         " was started instead; `qntsetup .` in this folder links it again");
    return CommandWord(beside);
  }
  Note("qntmenu: " + f + " links to " + target + ", which is gone; `qntsetup .` in this folder " +
       "links it to the " + p + " program again");
  return "";
}

void Shell::Note(const std::string& line) {
  if (!options_.notes) return;
  for (const std::string& n : *options_.notes)
    if (n == line) return;
  options_.notes->push_back(line);
}

int RunQntMenu(Platform& os, Terminal& term, ShellOptions options) {
  Shell shell(os, term, std::move(options));
  return shell.Run();
}

}  // namespace qnt
