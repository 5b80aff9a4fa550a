// Every interface text of the game, written readably and stored as Windows-1251 bytes.
//
// A text the player reads in the interface's language is translatable(...): it is the source
// text (Russian, the game's own language) that catalogs translate, and it is shown through
// translated() of language/translation.h. The window title, the title word, the credit lines
// and the default name stay as they are in every language. A comment right above a
// translatable text reaches the translators with it (scripts/update-translations).
#pragma once

#include "resources/cp1251.h"

namespace texts {

// Window and message boxes.
inline constexpr auto kWindowTitle = toCp1251(u8"Brikavela v1.0");
inline constexpr auto kErrorCaption = translatable(u8"ERROR");
inline constexpr auto kShutdownErrorCaption = toCp1251(u8"SHUTDOWN ERROR");
inline constexpr auto kFullScreenQuestionCaption = toCp1251(u8"Rumo GL");
inline constexpr auto kRegisterClassFailed = toCp1251(u8"Failed To Register The Window Class.");
inline constexpr auto kFullScreenQuestion = translatable(
    u8"The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Use Windowed "
    u8"Mode Instead?");
inline constexpr auto kProgramWillClose = translatable(u8"Program Will Now Close.");
inline constexpr auto kWindowCreationError = translatable(u8"Window Creation Error.");
inline constexpr auto kNoDeviceContext = toCp1251(u8"Can't Create A GL Device Context.");
inline constexpr auto kNoPixelFormat = translatable(u8"Can't Find A Suitable PixelFormat.");
inline constexpr auto kCantSetPixelFormat = toCp1251(u8"Can't Set The PixelFormat.");
inline constexpr auto kNoRenderingContext = translatable(u8"Can't Create A GL Rendering Context.");
inline constexpr auto kCantActivateContext =
    translatable(u8"Can't Activate The GL Rendering Context.");
inline constexpr auto kInitializationFailed = translatable(u8"Initialization Failed.");
inline constexpr auto kReleaseDcRcFailed = toCp1251(u8"Release Of DC And RC Failed.");
inline constexpr auto kReleaseContextFailed = toCp1251(u8"Release Rendering Context Failed.");
inline constexpr auto kReleaseDeviceContextFailed = toCp1251(u8"Release Device Context Failed.");
inline constexpr auto kReleaseWindowFailed = toCp1251(u8"Could Not Release hWnd.");
inline constexpr auto kUnregisterClassFailed = toCp1251(u8"Could Not Unregister Class.");

// Menu tree: captions.
inline constexpr auto kNewGame = translatable(u8"Новая игра");
inline constexpr auto kOptions = translatable(u8"Опции");
inline constexpr auto kBestResults = translatable(u8"Лучшие результаты");
inline constexpr auto kExit = translatable(u8"Выход");
// The classic game's well is 8 x 16.
inline constexpr auto kClassicGame = translatable(u8"Классический плитон (10x20; 7 фигур)");
inline constexpr auto kColourGame = translatable(u8"Цветной плитон N1 (10x20; 7 фигур)");
inline constexpr auto kBack = translatable(u8"Возврат");
inline constexpr auto kYes = translatable(u8"Да");
inline constexpr auto kNo = translatable(u8"Нет");
inline constexpr auto kEmpty = toCp1251(u8"");

// Menu tree: headings.
inline constexpr auto kChooseSection = translatable(u8"Выберите раздел");
inline constexpr auto kReallyExit = translatable(u8"Вы действительно хотите выйти?");

// Menu tree: the title options and their values.
inline constexpr auto kTitleQuality = translatable(u8"Качество графики заголовка");
inline constexpr auto kQualityFast = translatable(u8"Быстрый");
inline constexpr auto kQualitySimpleBlur = translatable(u8"Простой Blur");
inline constexpr auto kQualityDoubleBlur = translatable(u8"Двойной Blur");
inline constexpr auto kQuality3dBlur = translatable(u8"3D Blur");
inline constexpr auto kTitleWaveSpeed =
    translatable(u8"Скорость синусоидальной анимации заголовка");
inline constexpr auto kWaveOff = translatable(u8"Выключена");
inline constexpr auto kWaveSlow = translatable(u8"Медленная");
inline constexpr auto kWaveMedium = translatable(u8"Средняя");
inline constexpr auto kWaveFast = translatable(u8"Быстрая");
inline constexpr auto kTitleRefresh = translatable(u8"Максимальная частота обновления заголовка");
inline constexpr auto kRefresh0HzColours = translatable(u8"0 Гц (смена цветов)");
inline constexpr auto kRefresh0Hz = translatable(u8"0 Гц");
inline constexpr auto kRefresh5Hz = translatable(u8"5 Гц");
inline constexpr auto kRefresh10Hz = translatable(u8"10 Гц");
inline constexpr auto kRefresh25Hz = translatable(u8"25 Гц");
inline constexpr auto kRefresh50Hz = translatable(u8"50 Гц");
inline constexpr auto kRefresh100Hz = translatable(u8"100 Гц");

// Menu tree: the player's own options, after the title's, and the controls.
inline constexpr auto kControls = translatable(u8"Управление");
inline constexpr auto kGameSounds = translatable(u8"Звуки в игре");
inline constexpr auto kVolume = translatable(u8"Громкость");
// Signs in the colour game's cells, a shape for each colour, for players who tell colours apart
// with difficulty.
inline constexpr auto kColourMarks = translatable(u8"Цветные метки");
inline constexpr auto kInterfaceLanguage = translatable(u8"Язык интерфейса");
// The values of the game sounds and the colour marks.
inline constexpr auto kSettingOff = translatable(u8"Выключены");
inline constexpr auto kSettingOn = translatable(u8"Включены");
// The interface language chosen from the desktop's locale, as when the game started.
inline constexpr auto kLanguageOfTheDesktop = translatable(u8"Язык рабочего стола");
// The languages by their own names, the same in every language.
inline constexpr auto kLanguageRussian = toCp1251(u8"Русский");
inline constexpr auto kLanguageEnglish = toCp1251(u8"English");
inline constexpr auto kVolume0 = toCp1251(u8"0 %");
inline constexpr auto kVolume10 = toCp1251(u8"10 %");
inline constexpr auto kVolume20 = toCp1251(u8"20 %");
inline constexpr auto kVolume30 = toCp1251(u8"30 %");
inline constexpr auto kVolume40 = toCp1251(u8"40 %");
inline constexpr auto kVolume50 = toCp1251(u8"50 %");
inline constexpr auto kVolume60 = toCp1251(u8"60 %");
inline constexpr auto kVolume70 = toCp1251(u8"70 %");
inline constexpr auto kVolume80 = toCp1251(u8"80 %");
inline constexpr auto kVolume90 = toCp1251(u8"90 %");
inline constexpr auto kVolume100 = toCp1251(u8"100 %");
// The moves of the controls menu; each shows its key at the right.
inline constexpr auto kMoveLeftCaption = translatable(u8"Влево");
inline constexpr auto kMoveRightCaption = translatable(u8"Вправо");
inline constexpr auto kMoveRotateCaption = translatable(u8"Поворот");
inline constexpr auto kMoveDownCaption = translatable(u8"Вниз");
// The key that leaves the game for the menu.
inline constexpr auto kMovePauseCaption = translatable(u8"Пауза в игре");
// Gives every move its key of the game's own again.
inline constexpr auto kDefaultKeys = translatable(u8"Клавиши по умолчанию");
// Shown in place of a move's key while the menu waits for the key to give it.
inline constexpr auto kPressAKey = translatable(u8"Нажмите клавишу");

// Menu screen: the line shown while a game waits in the menu (no other text stands there).
inline constexpr auto kGamePaused = translatable(u8"Пауза - Escape: продолжить");

// Menu screen credit lines.
inline constexpr auto kCreditLine = toCp1251(u8"Brikavela v1.0 by Mirdan from Kestrova");
inline constexpr auto kPortCreditLine = toCp1251(u8"Linux SDL2/OpenGL edition");

// Game: help lines shown at the start of a game.
inline constexpr auto kHelpReadCarefully = translatable(u8" ПРОЧИТАЙ ВНИМАТЕЛЬНО!!!");
inline constexpr auto kHelpYouWillControl = translatable(u8"Управлять игрой ты будешь");
inline constexpr auto kHelpWithArrowKeys = translatable(u8"клавишами со стрелками");
inline constexpr auto kHelpRight = translatable(u8"-> - вправо");
inline constexpr auto kHelpLeft = translatable(u8"<- - влево");
inline constexpr auto kHelpDown = translatable(u8"V  - движение вниз");
inline constexpr auto kHelpRotate = translatable(u8"^  - переворот против часовой стрелки");

// Game: award messages.
inline constexpr auto kOneRow = translatable(u8"+1 (Одна строка)");
inline constexpr auto kTwoRows = translatable(u8"+3 (Две строки)");
inline constexpr auto kThreeRows = translatable(u8"+6 (Три строки)");
inline constexpr auto kFourRows = translatable(u8"+10 (Четыре строки)");
// A run of {cells} cells of one colour side by side, worth {points}.
// xgettext:python-brace-format
inline constexpr auto kHorizontalRunAward =
    translatable(u8"+{points} (Горизонтальное поле из {cells} кл.)");
// A run of {cells} cells of one colour one above the other, worth {points}.
// xgettext:python-brace-format
inline constexpr auto kVerticalRunAward =
    translatable(u8"+{points} (Вертикальное поле из {cells} кл.)");
// A block of {rows} full rows, five or more, worth {points}.
// xgettext:python-brace-format
inline constexpr auto kManyRowsAward = translatable(u8"+{points} ({rows} строк)");

// Game screen.
inline constexpr auto kScoreLabel = translatable(u8"Очки");
inline constexpr auto kTimeLabel = translatable(u8"Время");

// Game-over sequence and results screen. The two words are drawn ten times their size, one
// above the other.
inline constexpr auto kGameWord = translatable(u8"ИГРА");
inline constexpr auto kOverWord = translatable(u8"ОКОНЧЕНА");
inline constexpr auto kEnterYourName = translatable(u8"Введите свое имя:");
inline constexpr auto kBestResultsHeading = translatable(u8"ЛУЧШИЕ РЕЗУЛЬТАТЫ");
inline constexpr auto kResultsHint = translatable(u8"Нажми Escape или Enter для возврата в меню.");
// The classic game's well is 8 x 16.
inline constexpr auto kClassicTableCaption = translatable(u8"Классический плитон (10x20; 7 фигур)");
inline constexpr auto kColourTableCaption = translatable(u8"Цветной плитон (10x20; 7 фигур)");

// The results screen with a row marked: the line where the hint stands says what Space does with
// it, centred where the hint is; at most 640 pixels.
inline constexpr auto kResultsMarkedHint =
    translatable(u8"Пробел или Enter - смотреть повтор, Escape - снять выбор.");
inline constexpr auto kResultsNoReplay =
    translatable(u8"У этого результата нет повтора. Escape - снять выбор.");
// The marked row's replay file is damaged and cannot be played.
inline constexpr auto kResultsReplayDamaged =
    translatable(u8"Файл повтора испорчен. Escape - снять выбор.");
// The replay screen's lines stand in the 140 pixels right of the well. "Replay: " before the
// name of the player whose game it is (a name takes at most 72 pixels).
inline constexpr auto kReplayOf = translatable(u8"Повтор: ");
inline constexpr auto kReplayPaused = translatable(u8"Пауза");
// The replay plays eight times faster while the right arrow is held.
inline constexpr auto kReplayFast = translatable(u8"Ускорение x8");
// The replay did not end with the score, time and board its game ended with.
inline constexpr auto kReplayMismatch = translatable(u8"Повтор не совпадает");
// The replay's keys, one a line.
inline constexpr auto kReplayPauseKey = translatable(u8"Пробел - пауза");
inline constexpr auto kReplayFastKey = translatable(u8"-> - быстрее");
inline constexpr auto kReplayLeaveKey = translatable(u8"Escape - выход");

// High-score tables.
inline constexpr auto kDefaultName = toCp1251(u8"Anonymous");

// Title.
inline constexpr auto kTitleWord = toCp1251(u8"BRIKAVELA");

// The command line, printed on the terminal.
// The usage text; {languages} is the list of the interface's languages ("ru, en").
// xgettext:python-brace-format
inline constexpr auto kUsage =
    translatable(u8"Запуск: brikavela [--windowed] [--language ЯЗЫК]\n"
                 u8"        brikavela [--windowed] [--language ЯЗЫК] --replay ФАЙЛ\n"
                 u8"        brikavela --help | --version\n"
                 u8"Головоломка с падающими фигурами: классический и цветной колодец.\n"
                 u8"\n"
                 u8"  --windowed       запуск в окне 640 x 480, а не на весь экран\n"
                 u8"  --replay ФАЙЛ    показать игру из файла повтора и выйти (пробел - пауза,\n"
                 u8"                   стрелка вправо - в 8 раз быстрее, Escape - выход)\n"
                 u8"  --language ЯЗЫК  язык интерфейса: {languages}; по умолчанию язык рабочего\n"
                 u8"                   стола, английский для языков, которых в игре нет, русский\n"
                 u8"                   при локали C\n"
                 u8"  -h, --help       вывести эту справку и выйти\n"
                 u8"  --version        вывести версию и выйти\n"
                 u8"\n"
                 u8"F1 во время игры переключает между полным экраном и окном. Лучшие результаты\n"
                 u8"хранятся в файле results.dat в каталоге, из которого запущена игра, а повторы\n"
                 u8"их игр - в каталоге results.dat.replays рядом с ним: на экране лучших\n"
                 u8"результатов стрелки вверх и вниз выбирают строку, пробел показывает игру.\n"
                 u8"Код выхода: 0 после обычного завершения, 1, если не удалось открыть экран,\n"
                 u8"2, если командная строка не понята или файл повтора не читается или не\n"
                 u8"является повтором.\n");
// An argument that is not an option of the program.
// xgettext:python-brace-format
inline constexpr auto kUnknownArgument =
    translatable(u8"brikavela: непонятный аргумент \"{argument}\"\n");
// An option that takes a value (--language, --replay) given without one; {option} is the option.
// xgettext:python-brace-format
inline constexpr auto kMissingValue =
    translatable(u8"brikavela: после {option} нужно указать значение\n");
// A --language the game has no catalog for; {languages} as in the usage text.
// xgettext:python-brace-format
inline constexpr auto kUnknownLanguage =
    translatable(u8"brikavela: нет языка интерфейса \"{language}\"; есть: {languages}\n");
// The replay file --replay names cannot be shown: {file} is the name as given; {reason} the
// system's reason it cannot be read.
// xgettext:python-brace-format
inline constexpr auto kReplayFileUnreadable =
    translatable(u8"brikavela: не удалось прочитать {file}: {reason}\n");
// xgettext:python-brace-format
inline constexpr auto kReplayFileIsADirectory =
    translatable(u8"brikavela: {file} - это каталог, а не файл повтора\n");
// A pipe, a device or another thing that is no regular file.
// xgettext:python-brace-format
inline constexpr auto kReplayFileNotRegular =
    translatable(u8"brikavela: {file} - не обычный файл\n");
// xgettext:python-brace-format
inline constexpr auto kReplayFileNotAReplay =
    translatable(u8"brikavela: {file} - не файл повтора Brikavela\n");
// xgettext:python-brace-format
inline constexpr auto kReplayFileNewer =
    translatable(u8"brikavela: {file} - повтор более новой версии Brikavela\n");
// Cut short, changed since it was written, or inconsistent.
// xgettext:python-brace-format
inline constexpr auto kReplayFileDamaged =
    translatable(u8"brikavela: файл повтора {file} испорчен\n");
// xgettext:python-brace-format
inline constexpr auto kReplayFileTooLarge =
    translatable(u8"brikavela: {file} слишком велик для файла повтора\n");
// Standard output could not take the text asked for (a full disk, a closed pipe).
inline constexpr auto kUnwrittenText = translatable(u8"brikavela: не удалось вывести текст\n");

} // namespace texts
