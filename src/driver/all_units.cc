#include "driver/all_units.h"

#include <cstdio>

#include "base/settings.h"
#include "dictionary/catalog.h"
#include "dictionary/index_table.h"
#include "disc/disc_file.h"
#include "disc/font_file.h"
#include "disc/sector_source.h"
#include "display/display_scope.h"
#include "display/line_store.h"
#include "display/menu_selection.h"
#include "driver/full_text_list.h"
#include "driver/json_report.h"
#include "driver/line_input.h"
#include "driver/output_check.h"
#include "driver/text_front_end.h"
#include "gaiji/gaiji_font.h"
#include "gaiji/gaiji_map.h"
#include "lineedit/line_editor.h"
#include "platform/console.h"
#include "platform/drives.h"
#include "platform/json_output.h"
#include "platform/message_catalog.h"
#include "platform/signals.h"
#include "platform/sjis_utf8.h"
#include "search/english_variants.h"
#include "search/search.h"
#include "text/decoder.h"

void reset_all_units() {
  if (settings.log) fclose(settings.log);
  reset_settings();
  reset_json_report_state();
  reset_text_front_end_state();
  reset_output_check_state();
  reset_full_text_list_state();
  reset_line_input_state();   // with the line library and the history file
  reset_line_editor_state();  // with the edit buffers, the history and the key push-back
  reset_menu_selection_state();
  reset_display_scope_state();
  reset_line_store_state();  // with the kept references
  reset_decoder_state();
  reset_search_state();  // with the index tree's walk
  reset_english_variants_state();
  reset_catalog_state();
  reset_index_table_state();
  reset_gaiji_map_state();
  reset_gaiji_font_state();
  reset_sector_source_state();  // with the compressed image's offsets and the kept index pages
  reset_font_file_state();
  reset_disc_file_state();
  reset_drives();
  reset_json_output_state();
  reset_console_state();  // with the terminal mode
  reset_signal_state();
  reset_message_catalog_state();
  reset_sjis_utf8_state();
}
