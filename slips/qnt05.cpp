/*
 * Runs the QUINTRA menu 5 module, which transfers ticket files onto bet slips and keeps the
 * printer setup. The constructor routes the suite's prompts through the module's message window
 * and gives the print engine a key wait. Run loads the settings and the driver, builds the menu,
 * then loops, passing each chosen item to Dispatch until the menu ends or an item sets quit_.
 * Printing, the alignment test and the setup items all share the one driver_ and engine_, so a
 * change made in the menu applies at the next print. Finish saves what was modified unless the
 * console is stopping.
 */
#include "slips/qnt05.h"

#include <cstring>

#include "common/screen_frame.h"
#include "kit/key_wait.h"
#include "platform/dos_name.h"
#include "slips/driver_file.h"
#include "slips/load_picture.h"
#include "slips/load_preview.h"
#include "slips/module_lines.h"
#include "slips/module_menu.h"
#include "slips/print_job.h"
#include "slips/setup_actions.h"
#include "slips/ticket_header_read.h"
#include "tickets/erase_files.h"
#include "tickets/select_list.h"
#include "tickets/ticket_editor.h"

namespace qnt {

int RunQnt05(Platform& os, Terminal& term) {
  Qnt05 module(os, term);
  return module.Run();
}

Qnt05::Qnt05(Platform& os, Terminal& term)
    : con_(term),
      suite_(os),
      messages_(con_, suite_.def),
      help_(suite_, con_),
      engine_(suite_, driver_) {
  // From here on, every MessagePrompt on suite_ goes through this message window; AlignmentTest
  // later reads its LastKey.
  suite_.prompt = &messages_;
  // The engine waits for a key or a mouse button after its printer-problem message.
  engine_.wait_key = [this] { WaitForKeyOrButton(con_); };
}

int Qnt05::Run() {
  // Yellow on blue, the module's screen.
  con_.screen.text_attr = 0x1E;
  con_.screen.Clear(con_.screen.text_attr);
  quit_ = false;
  con_.screen.Clear(con_.screen.text_attr);
  // Settings or a driver that cannot be loaded end the module with exit code 0, before any menu
  // exists.
  if (!LoadSettings(suite_, driver_)) return Leave(0);
  // Help that cannot be set up ends the module with exit code 1.
  if (!InitHelp(help_)) return Leave(1);
  if (int e = BuildMenu(); e != 0) {
    MessagePrompt(suite_, "Error initializing QUINTRA Menu 5 " + std::to_string(e));
    return Leave(1);
  }
  DrawLogo(suite_, con_.screen);
  ShowDriverLine();

  while (!quit_) {
    ShowSetupLine();
    menu_->Process();
    // Any end of the menu other than a selection leaves the loop the same way as the Quit item and
    // goes on to Finish.
    if (menu_->LastCommand() != kCmdSelect) {
      quit_ = true;
      break;
    }
    Dispatch(menu_->ChosenCode());
    // A load dialog that could not be built ends the module at once with exit code 1, skipping
    // Finish and its saves.
    if (load_dialog_failed_) return Leave(1);
  }
  return Finish();
}

int Qnt05::BuildMenu() {
  menu_ = BuildModuleMenu(con_, ColorSet::FromBytes(suite_.def.Colors));
  // A nonzero init error number is returned for the caller's message, and the menu is then not
  // drawn.
  if (int e = NumberOf(menu_->InitError()); e != 0) return e;
  menu_->SetHelpTopic(kModuleMenuHelpTopic);
  menu_->SetHelpProc([this](int topic) { HelpRequest(help_, topic); });
  menu_->SetMouse(true);
  menu_->SetHelpLineProc([this](const std::string& line) { ShowHelpLine(line); });
  menu_->SetItemTextProc(
      [this](std::string& text, int code) { ItemValueText(text, code, suite_.def, driver_); });
  // The gap items are brought in line with the loaded driver here, and again after each driver
  // change.
  UpdateGapItems(*menu_, driver_);
  menu_->Draw();
  return 0;
}

void Qnt05::Dispatch(int code) {
  switch (code) {
    case kItemTransfer:
      TransferTicketFile();
      break;
    case kItemModify:
      ModifyTicketFile();
      break;
    case kItemAlignTest:
      AlignmentTest();
      break;
    case kItemDrivers:
      ChangeDriver();
      break;
    case kItemQuit:
      quit_ = true;
      break;
    case kItemPort:
    case kItemGroup:
    case kItemMargin:
    case kItemSlips:
    case kItemRows:
      SetupAction(code);
      break;
    case kItemEraseLotto:
    case kItemEraseTickets:
    case kItemEraseWheels:
    case kItemEraseDrivers:
      // The four erase items map to file kinds by their offset from kItemEraseLotto, so they must
      // stay in the same order as the kinds that start at kKindLotto.
      EraseFiles(code - kItemEraseLotto + kKindLotto);
      break;
    default:
      // A code in the correction range adjusts a gap; any other code does nothing.
      if (code >= kItemFirstLineCorr && code <= kItemLastTicketCorr) CorrectionAction(code);
      break;
  }
}

int Qnt05::Finish() {
  // A stop confirms nothing: the settings and the driver stay as they are on the disk.
  if (!Stopping(suite_)) {
    // The settings and the driver are each written only when modified.
    if (SuiteDefModified(suite_)) SaveSuiteDef(suite_);
    if (DriverModified(suite_, driver_)) SaveDriver(suite_, driver_);
  }
  if (menu_) {
    menu_->Erase();
    menu_.reset();
  }
  return Leave(0);
}

int Qnt05::Leave(int exitCode) {
  con_.screen.Clear(con_.screen.text_attr);
  con_.Flush();
  // A stopping console overrides the exit code that was asked for.
  return con_.Stopping() ? StopExitCode(con_) : exitCode;
}

void Qnt05::TransferTicketFile() {
  // The header is zeroed before the selection, so a cancelled selection also leaves it zeroed for
  // ModifyTicketFile.
  std::memset(&ticket_header_, 0, sizeof ticket_header_);
  ShowHelpLine("Select a file of tickets to be transferred to Bet Slips");
  std::string name = SelectTicketFile();
  if (name.empty()) return;
  ShowHelpLine(kLoadHelpLine);
  std::string path = KindPath(name, kKindTicket);
  ReadTicketHeader(suite_, path, ticket_header_);
  PrintTicketFile(path);
}

void Qnt05::AlignmentTest() {
  // F3 at the question shows the test as it will be printed; then the question comes back.
  // Row 25 names the key while the question is shown.
  for (;;) {
    // Row 25 is saved on each pass because the question's help line replaces it, and it is
    // restored before the answer is acted on.
    const Screen::Saved helpLine = con_.screen.Save(Screen::kRows, 1, Screen::kRows, Screen::kCols);
    ShowHelpLine(kAlignmentQuestionHelpLine);
    const char answer =
        MessagePrompt(suite_, " Printer is loaded for a \"PRINT ALIGNMENT TEST\"   y/N ");
    con_.screen.Restore(helpLine);
    // An answer of 0 with F3 as the last key asks for the preview. Afterwards the question is
    // shown again, unless the preview ended with a stop.
    if (answer == 0 && suite_.prompt->LastKey() == kPreviewLoadKey) {
      if (PreviewAlignmentTest() == kCmdStop) return;
      continue;
    }
    // Only 'Y' prints; any other answer ends the test without printing.
    if (answer != 'Y') return;
    break;
  }
  std::string caption = engine_.PrintAlignmentTest();
  // The caption ends with a line feed and a line end; the message window shows its text.
  while (!caption.empty() && (caption.back() == '\n' || caption.back() == '\r')) caption.pop_back();
  MessagePrompt(suite_, caption);
}

Command Qnt05::PreviewAlignmentTest() {
  // The preview is shown even for a refused driver; its top line then gives the reason in place of
  // the usual text.
  const std::string refusal = engine_.LoadRefusal(driver_.RowsUsed);
  LoadPreview w(
      con_, ColorSet::FromBytes(suite_.def.Colors),
      PictureOfLoad(driver_, engine_.AlignmentTestBytes()),
      refusal.empty() ? AlignmentPreviewLine(suite_.def) : "Nothing would be printed: " + refusal);
  w.SetHelpTopic(kLoadDialogHelpTopic);
  w.SetMouse(con_.HasMouse());
  return ShowLoadPreview(w);
}

void Qnt05::ChangeDriver() {
  // A modified driver is saved before another one replaces it in driver_.
  if (DriverModified(suite_, driver_)) SaveDriver(suite_, driver_);
  std::string picked = PickDriverFile();
  if (picked.empty()) return;
  if (!LoadDriverFile(suite_, driver_, picked)) return;
  ShowDriverLine();
  // The settings keep the new driver's name without its directory and extension, and the menu's
  // gap items follow the new driver.
  suite_.def.DriverName.set(DosStem(picked));
  UpdateGapItems(*menu_, driver_);
}

void Qnt05::SetupAction(int code) {
  // A setting changes only after a 'Y'; the engine reads it when it prints, so the change applies
  // from the next load on.
  if (MessagePrompt(suite_, " Change the setting  y/N ") != 'Y') return;
  switch (code) {
    case kItemPort:
      StepPrinterPort(suite_.def);
      break;
    case kItemGroup:
      StepPrinterGroup(driver_);
      break;
    case kItemMargin:
      StepMargin(driver_);
      break;
    case kItemSlips:
      ToggleSlipsLoaded(suite_.def);
      break;
    case kItemRows:
      StepRowsUsed(driver_);
      break;
    default:
      break;
  }
}

void Qnt05::CorrectionAction(int code) {
  // The key pressed at the prompt is handed to CorrectGap, which decides the change from it.
  char key = MessagePrompt(suite_, " Press <+> or <-> to change Correcting Factor ");
  CorrectGap(driver_, code, key);
}

std::string Qnt05::SelectTicketFile() {
  std::string name;
  SelectDataFile(suite_, con_, help_.Proc(), name, kKindTicket, driver_.NumbersPerTicket,
                 driver_.HighestNumber);
  return name;
}

void Qnt05::PrintTicketFile(const std::string& path) {
  PrintJob job(suite_, con_, engine_, driver_);
  // The failure is remembered so that Run ends the module with exit code 1 once Dispatch returns.
  if (!job.PrintTicketFile(path, ticket_header_)) load_dialog_failed_ = true;
}

void Qnt05::ModifyTicketFile() {
  TicketEditing editing(suite_, con_, help_.Proc());
  editing.keep_as_text = keep_as_text_;
  editing.redraw_menu = [this] { menu_->Draw(); };
  qnt::ModifyTicketFile(editing, ticket_header_);
  keep_as_text_ = editing.keep_as_text;
}

std::string Qnt05::PickDriverFile() {
  const std::string dir = KindDir(kKindDriver);
  std::string text = dir;
  if (!EraseOrPickFile(suite_, con_, help_.Proc(), text, kPickDriverMode)) {
    quit_ = true;  // no list: the module ends (exit code 0)
    return "";
  }
  // When the text still equals the directory, no file was taken and nothing changes.
  if (text == dir) return "";
  // A driver is known by its DriverName alone and saved to "R\" + name + "._R_": a driver
  // taken from a file of another extension would be saved over a different file.
  if (!DosNameEquals(DosExtension(text), KindExt(kKindDriver))) {
    MessagePrompt(suite_, "Not a driver file (*._R_): " + dir + text);
    return "";
  }
  return text;
}

void Qnt05::EraseFiles(int kind) {
  std::string dir = KindDir(kind);
  // No list: the module ends (exit code 0), through the usual end with its saves.
  if (!EraseOrPickFile(suite_, con_, help_.Proc(), dir, kEraseMode)) quit_ = true;
}

void Qnt05::ShowDriverLine() {
  qnt::ShowDriverLine(con_.screen, driver_, suite_.os.FreeMemory());
}

void Qnt05::ShowSetupLine() {
  qnt::ShowSetupLine(con_.screen, suite_.def, driver_);
}

void Qnt05::ShowHelpLine(const std::string& text) {
  qnt::ShowHelpLine(con_.screen, text);
}

}  // namespace qnt
