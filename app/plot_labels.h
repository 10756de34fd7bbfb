// The picture's words in each language the program speaks.
#pragma once

#include "messages.h"
#include "svg_plot.h"

// The texts of the picture in `language`, UTF-8, from the message table.
PlotTexts plot_texts(Language language);
