// The form " Edit File with tickets " of the ticket file editor: TicketForm to and from the
// header, the form's fields, and tiEntry, which runs it.
#include <string>

#include "common/date_text.h"
#include "kit/entry_screen.h"
#include "platform/dos_name.h"
#include "tickets/ticket_editor.h"

namespace qnt {

TicketForm FormFromHeader(std::string_view fileName, const TicketHeader& header) {
  TicketForm f;
  // Copies the header fields the form shows; hard copy always starts off, and the file name is cut
  // to its bare stem, without directory or extension.
  f.auto_check = header.AutoCheck != 0;
  f.start_date = header.StartDate.get();
  f.end_date = header.EndDate.get();
  f.ticket_count = header.TicketCount.get();
  f.wheeled = header.Wheeled;
  f.title = header.Title.str();
  f.lotto_id = header.LottoId;
  f.notes = header.Notes.str();
  f.hard_copy = false;
  f.file_name = std::string(DosStem(DosFilePart(fileName)));
  return f;
}

std::string FormTicketPath(std::string_view path, std::string_view formName) {
  // While the form keeps the opened file's stem, the opened path itself (directory and extension
  // included) is the target; a new stem, or an empty path, goes through KindPath as a ticket file.
  if (!path.empty() && DosStem(DosFilePart(path)) == formName) return std::string(path);
  return KindPath(formName, kKindTicket);
}

void HeaderFromForm(const TicketForm& form, TicketHeader& header) {
  // Only the fields the form carries are written; PerTicket, TopNumber and the rest keep their
  // bytes, so `header` must be the one the form was filled from.
  header.Wheeled = form.wheeled;
  header.TicketCount.set(form.ticket_count);
  header.StartDate.set(form.start_date);
  header.EndDate.set(form.end_date);
  header.AutoCheck = form.auto_check ? 1 : 0;
  header.Title.set(form.title);
  header.Notes.set(form.notes);
  header.LottoId = form.lotto_id;
}

std::string NumbersPlayedLine(const LottoHeader& lotto) {
  const int lo = lotto.MinPerTicket, hi = lotto.MaxPerTicket.get();
  std::string line = "Numbers played on a single ticket: ";
  // With MinPerTicket 5 and MaxPerTicket 7 the line ends in "5-7"; when the two are equal, or the
  // minimum is the larger, only the maximum is shown.
  if (lo < hi) line += std::to_string(lo) + "-";
  return line + std::to_string(hi);
}

std::string MaximumNumberLine(const LottoHeader& lotto) {
  return "Maximum number . . . . . . .      " + std::to_string(lotto.TopNumber.get());
}

namespace {

// The form's fields, by the order they are visited in.
struct FormFields {
  int title, name, keep, notes, count, hard, auto_check, lotto_id, start, end, tickets;
};

FormFields BuildForm(EntryScreen& f, const TicketForm& form, bool keepAsText, int topic,
                     const DateCodec& dates) {
  f.SetFrameStyle(kFrameDouble);
  f.AddHeader(" Edit File with tickets ", kHeaderTopCenter);
  f.AddHeader(" F2 Save     ESC ", kHeaderBottomRight);
  FormFields id{};
  // Field ids come from Add and are kept in FormFields for ReadForm; the pictures of 20 and 79
  // 'X's match the lengths of the header's Title and Notes strings.
  id.title = f.Add<TextField>(
      {.prompt = "DESCRIPTION: ", .prompt_at = {2, 2}, .at = {2, 15}, .help_topic = topic},
      std::string(20, 'X'), form.title);
  id.name = f.Add<TextField>(
      {.prompt = "File name:  ", .prompt_at = {2, 42}, .at = {2, 55}, .help_topic = topic},
      "XXXXXXXX", form.file_name);
  id.keep = f.Add<YesNoField>({.prompt = "Keep as a Text File:  ",
                               .prompt_at = {3, 32},
                               .at = {3, 55},
                               .help_topic = topic},
                              keepAsText);
  id.notes = f.Add<TextField>(
      {.prompt = "NOTES: ", .prompt_at = {4, 2}, .at = {4, 11}, .help_topic = topic, .width = 59},
      std::string(79, 'X'), form.notes);
  id.count = f.Add<NumberField>(
      {.prompt = "How many tickets:  ", .prompt_at = {6, 2}, .at = {6, 22}, .help_topic = topic},
      "9999999", form.ticket_count);
  id.hard = f.Add<YesNoField>(
      {.prompt = "Hard Copy:  ", .prompt_at = {6, 48}, .at = {6, 62}, .help_topic = topic},
      form.hard_copy);
  id.auto_check = f.Add<YesNoField>({.prompt = "Auto Check On: ",
                                     .prompt_at = {8, 2},
                                     .at = {8, 19},
                                     .help_topic = kAutoCheckHelpTopic},
                                    form.auto_check);
  id.lotto_id = f.Add<NumberField>({.prompt = "use Lotto ID # ",
                                    .prompt_at = {10, 2},
                                    .at = {10, 19},
                                    .help_topic = kLottoIdHelpTopic},
                                   "99", form.lotto_id, NumberRange{.min = 0, .max = 99});
  id.start = f.Add<DateField>({.prompt = "Starting date " + dates.picture,
                               .prompt_at = {8, 27},
                               .at = {8, 54},
                               .help_topic = kAutoCheckHelpTopic},
                              dates, form.start_date);
  id.end = f.Add<DateField>({.prompt = "Ending date   " + dates.picture,
                             .prompt_at = {10, 27},
                             .at = {10, 54},
                             .help_topic = kAutoCheckHelpTopic},
                            dates, form.end_date);
  id.tickets = f.Add<NestedField>({.prompt = "Tickets",
                                   .prompt_at = {12, 48},
                                   .at = {12, 62},
                                   .help_topic = kTicketsFieldHelpTopic});
  // The file keeps its name and its announced ticket count.
  f.SetProtected(id.name);
  f.SetProtected(id.count);
  return id;
}

// The values the user may change, read back from the form.
void ReadForm(const EntryScreen& f, const FormFields& id, TicketForm& form, bool& keepAsText) {
  // The protected name and count are not read back, so form.file_name and form.ticket_count keep
  // the values FormFromHeader gave them.
  form.title = f.Text(id.title);
  form.notes = f.Text(id.notes);
  keepAsText = f.YesNo(id.keep);
  form.hard_copy = f.YesNo(id.hard);
  form.auto_check = f.YesNo(id.auto_check);
  // The field's range of 0..99 keeps the number within a uint8_t.
  form.lotto_id = static_cast<uint8_t>(f.Number(id.lotto_id));
  form.start_date = f.Date(id.start);
  form.end_date = f.Date(id.end);
}

}  // namespace

bool tiEntry(TicketEditing& ed, TicketHeader& header, std::string& fileName, bool& hardCopy,
             int helpTopic) {
  Suite& s = ed.suite;
  TicketForm form = FormFromHeader(fileName, header);
  // The full opened path is kept for the overwrite check, because fileName is cut to the bare stem
  // here and leaves as that stem.
  const std::string opened = fileName;
  fileName = form.file_name;

  // The date picture follows the suite's DateFormat and serves both the prompts of the date fields
  // and the conversion of days to text and back.
  const std::string picture(DatePicture(s.def.DateFormat));
  DateCodec dates{
      picture, [picture](uint16_t day) { return DateToText(day, picture); },
      [picture](std::string_view text, uint16_t& day) { return TextToDate(text, picture, day); }};
  EntryScreen f(ed.con, kTicketFormBox, ColorSet::FromBytes(s.def.Colors));
  f.AddText(MaximumNumberLine(s.lotto), {13, 2});
  f.AddText(NumbersPlayedLine(s.lotto), {12, 2});
  const FormFields id = BuildForm(f, form, ed.keep_as_text, helpTopic, dates);
  f.BindKey(kKeyF2, kCmdFormF2);
  f.SetHelpProc(ed.help);
  f.SetMouse(true);
  f.SetMessageProc([&s](std::string_view text) { MessagePrompt(s, text); });
  if (f.InitError() != kErrNone) {
    // A form that cannot be built is left as Esc leaves it.
    MessagePrompt(s, "Error in tiEntry");
    // hardCopy is cleared, and header gets no form values; fileName already holds the bare stem at
    // this point.
    hardCopy = false;
    return false;
  }

  bool finished = false;
  for (;;) {
    f.Process();
    const Command c = f.LastCommand();
    // The form is read back after every pass, quit included, and the values are written into
    // header below on every way out, so a quit still carries the edits into the caller's header;
    // only the return value tells a save from a quit.
    ReadForm(f, id, form, ed.keep_as_text);
    if (c == kCmdQuit || c == kCmdStop) break;
    if (c == kCmdDone || c == kCmdFormF2) {
      // With an unchanged stem the opened file itself is found, so saving always asks before
      // overwriting it; any answer but 'N' goes on to save, and 'N' returns to the form.
      if (FileExists(s, FormTicketPath(opened, form.file_name))) {
        std::string question =
            "Filename " + form.file_name +
            (c == kCmdDone ? " exists, overwrite . . Y/n" : " already exists, overwrite . . Y/n");
        if (MessagePrompt(s, question) == 'N') continue;
      }
      finished = true;
      break;
    }
    if (c == kCmdNestedField) {
      // The nested editor works on the current form values; the loop then runs the form again.
      EditTicketText(ed, form);
    } else if (c == kCmdError) {
      MessagePrompt(s, "Error in tiEntry");
    }
  }
  fileName = form.file_name;
  HeaderFromForm(form, header);
  f.Erase();
  hardCopy = form.hard_copy;
  return finished;
}

}  // namespace qnt
