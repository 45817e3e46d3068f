/*
 * Holds a program's help file and help window: Init opens the file and builds the window, and
 * ShowTopic and Request do nothing until Init has succeeded.
 */
#include "common/help.h"

namespace qnt {

int Help::Init() {
  // Dropped first, so a failed Init leaves Ready() false.
  window_.reset();
  int e = file_.Open(kHelpFileName);
  if (e != 0) return e;
  auto w = std::make_unique<HelpWindow>(con_, ColorSet::FromBytes(s_.def.Colors), file_,
                                        con_.HasMouse());
  if (w->InitError() != kErrNone) {
    file_.Close();
    return NumberOf(w->InitError());
  }
  window_ = std::move(w);
  return 0;
}

void Help::ShowTopic(int topic) {
  if (window_) window_->ShowTopic(topic);
}

void Help::Request(int topic) {
  if (topic != 0) ShowTopic(topic);
}

std::string HelpInitMessage(int code) {
  // Only the part below 10000 is matched, so a failed read (10000 plus a DOS number) shows that
  // number; 10002, for example, shows the not-found message.
  int c = code % 10000;
  switch (c) {
    case kHelpNotFound:
      return "Help file QNT.HLP not found";
    case kHelpBadFormat % 10000:
      return "Help file has invalid format";
    case kHelpNoMemory:
      return "Insufficient memory";
    default:
      return "Help initialization error " + std::to_string(c);
  }
}

bool InitHelp(Help& h) {
  int e = h.Init();
  if (e == 0) return true;
  MessagePrompt(h.suite(), HelpInitMessage(e));
  return false;
}

void HelpRequest(Help& h, int topic) {
  h.Request(topic);
}

void ShowHelpTopic(Help& h, int topic) {
  h.ShowTopic(topic);
}

}  // namespace qnt
