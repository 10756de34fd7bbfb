/*
 * Gathers the picture's wording for one language into a single PlotTexts value, so that code
 * holding it needs neither the language nor the message ids. Each entry is looked up by its
 * Message id through one small helper, and the spline legend also takes its labels from
 * spline_label. No assignment reads another, so their order carries no meaning. The function gets
 * nothing but the language: it fetches alternatives side by side and leaves the choice between
 * them to whoever uses the result.
 */
#include "plot_labels.h"

PlotTexts plot_texts(Language language) {
    // Binds the language once, so no line below can ask for a text in a different one.
    const auto text = [language](Message id) { return message_text(id, language); };
    PlotTexts t;
    t.title_grid = text(Message::PICTURE_TITLE_GRID);
    t.title_chebyshev = text(Message::PICTURE_TITLE_CHEBYSHEV);
    t.title_node_file = text(Message::PICTURE_TITLE_NODE_FILE);
    t.title_node_input = text(Message::PICTURE_TITLE_NODE_INPUT);
    t.title_data_file = text(Message::PICTURE_TITLE_DATA_FILE);
    t.title_data_input = text(Message::PICTURE_TITLE_DATA_INPUT);
    t.builtin_function = text(Message::PICTURE_BUILTIN_FUNCTION);
    t.typed_function = text(Message::PICTURE_TYPED_FUNCTION);
    t.means = text(Message::PICTURE_MEANS);
    t.no_means = text(Message::PICTURE_NO_MEANS);
    t.data_subtitle = text(Message::PICTURE_DATA_SUBTITLE);
    t.residuals_subtitle = text(Message::PICTURE_RESIDUALS_SUBTITLE);
    t.list_and = text(Message::PICTURE_LIST_AND);
    t.legend_function = text(Message::PICTURE_LEGEND_FUNCTION);
    // Each entry pairs a spline's label with its legend text, in the order S3, S3H, S2, S3s. The
    // label is asked for without a language; only the text beside it follows `language`. Keep both
    // halves of a pair on the same spline: a mismatch would still compile.
    t.legend_splines = {{spline_label(SplineName::S3), text(Message::PICTURE_LEGEND_S3)},
                        {spline_label(SplineName::S3H), text(Message::PICTURE_LEGEND_S3H)},
                        {spline_label(SplineName::S2), text(Message::PICTURE_LEGEND_S2)},
                        {spline_label(SplineName::S3s), text(Message::PICTURE_LEGEND_S3S)}};
    t.legend_nodes = text(Message::PICTURE_LEGEND_NODES);
    t.legend_data = text(Message::PICTURE_LEGEND_DATA);
    t.legend_samples = text(Message::PICTURE_LEGEND_SAMPLES);
    t.legend_crowded_nodes = text(Message::PICTURE_LEGEND_CROWDED_NODES);
    t.legend_crowded_data = text(Message::PICTURE_LEGEND_CROWDED_DATA);
    t.legend_at_points = text(Message::PICTURE_LEGEND_AT_POINTS);
    t.values_title = text(Message::PICTURE_VALUES_TITLE);
    t.values_axis = text(Message::PICTURE_VALUES_AXIS);
    t.data_values_title = text(Message::PICTURE_DATA_VALUES_TITLE);
    t.data_values_axis = text(Message::PICTURE_DATA_VALUES_AXIS);
    t.x_axis = text(Message::PICTURE_X_AXIS);
    t.errors_title = text(Message::PICTURE_ERRORS_TITLE);
    t.errors_axis = text(Message::PICTURE_ERRORS_AXIS);
    // Two titles but a single differences_axis: the title alone has a variant for no differences.
    t.differences_title = text(Message::PICTURE_DIFFERENCES_TITLE);
    t.no_differences_title = text(Message::PICTURE_NO_DIFFERENCES_TITLE);
    t.residuals_title = text(Message::PICTURE_RESIDUALS_TITLE);
    t.residuals_axis = text(Message::PICTURE_RESIDUALS_AXIS);
    t.residuals_note = text(Message::PICTURE_RESIDUALS_NOTE);
    t.differences_axis = text(Message::PICTURE_DIFFERENCES_AXIS);
    // Values, data values and errors have derivative counterparts, each with its own title and
    // axis; differences and residuals have none here.
    t.derivative_values_title = text(Message::PICTURE_DERIVATIVE_VALUES_TITLE);
    t.derivative_values_axis = text(Message::PICTURE_DERIVATIVE_VALUES_AXIS);
    t.derivative_data_values_title = text(Message::PICTURE_DERIVATIVE_DATA_VALUES_TITLE);
    t.derivative_data_values_axis = text(Message::PICTURE_DERIVATIVE_DATA_VALUES_AXIS);
    t.derivative_errors_title = text(Message::PICTURE_DERIVATIVE_ERRORS_TITLE);
    t.derivative_errors_axis = text(Message::PICTURE_DERIVATIVE_ERRORS_AXIS);
    t.study_title = text(Message::PICTURE_STUDY_TITLE);
    t.study_axis = text(Message::PICTURE_STUDY_AXIS);
    t.step_axis = text(Message::PICTURE_STEP_AXIS);
    // The notes are fetched unconditionally, since nothing here tells which of them a given
    // picture needs.
    t.samples_note = text(Message::PICTURE_SAMPLES_NOTE);
    t.walk_samples_note = text(Message::PICTURE_WALK_SAMPLES_NOTE);
    t.cut_note = text(Message::PICTURE_CUT_NOTE);
    t.gaps_note = text(Message::PICTURE_GAPS_NOTE);
    t.band_note = text(Message::PICTURE_BAND_NOTE);
    t.zero_rows_note = text(Message::PICTURE_ZERO_ROWS_NOTE);
    t.missing_rows_note = text(Message::PICTURE_MISSING_ROWS_NOTE);
    return t;
}
