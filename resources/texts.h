// Every interface text of the game, written readably and stored as Windows-1251 bytes.
#pragma once

#include "resources/cp1251.h"

namespace texts {

// Window and message boxes.
inline constexpr auto kWindowTitle = toCp1251(u8"Brikavela v1.0");
inline constexpr auto kErrorCaption = toCp1251(u8"ERROR");
inline constexpr auto kShutdownErrorCaption = toCp1251(u8"SHUTDOWN ERROR");
inline constexpr auto kFullScreenQuestionCaption = toCp1251(u8"Rumo GL");
inline constexpr auto kRegisterClassFailed = toCp1251(u8"Failed To Register The Window Class.");
inline constexpr auto kFullScreenQuestion =
    toCp1251(u8"The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Use Windowed "
             u8"Mode Instead?");
inline constexpr auto kProgramWillClose = toCp1251(u8"Program Will Now Close.");
inline constexpr auto kWindowCreationError = toCp1251(u8"Window Creation Error.");
inline constexpr auto kNoDeviceContext = toCp1251(u8"Can't Create A GL Device Context.");
inline constexpr auto kNoPixelFormat = toCp1251(u8"Can't Find A Suitable PixelFormat.");
inline constexpr auto kCantSetPixelFormat = toCp1251(u8"Can't Set The PixelFormat.");
inline constexpr auto kNoRenderingContext = toCp1251(u8"Can't Create A GL Rendering Context.");
inline constexpr auto kCantActivateContext = toCp1251(u8"Can't Activate The GL Rendering Context.");
inline constexpr auto kInitializationFailed = toCp1251(u8"Initialization Failed.");
inline constexpr auto kReleaseDcRcFailed = toCp1251(u8"Release Of DC And RC Failed.");
inline constexpr auto kReleaseContextFailed = toCp1251(u8"Release Rendering Context Failed.");
inline constexpr auto kReleaseDeviceContextFailed = toCp1251(u8"Release Device Context Failed.");
inline constexpr auto kReleaseWindowFailed = toCp1251(u8"Could Not Release hWnd.");
inline constexpr auto kUnregisterClassFailed = toCp1251(u8"Could Not Unregister Class.");

// Menu tree: captions.
inline constexpr auto kNewGame = toCp1251(u8"Новая игра");
inline constexpr auto kOptions = toCp1251(u8"Опции");
inline constexpr auto kBestResults = toCp1251(u8"Лучшие результаты");
inline constexpr auto kExit = toCp1251(u8"Выход");
inline constexpr auto kClassicGame = toCp1251(u8"Классический плитон (10x20; 7 фигур)");
inline constexpr auto kColourGame = toCp1251(u8"Цветной плитон N1 (10x20; 7 фигур)");
inline constexpr auto kBack = toCp1251(u8"Возврат");
inline constexpr auto kYes = toCp1251(u8"Да");
inline constexpr auto kNo = toCp1251(u8"Нет");
inline constexpr auto kEmpty = toCp1251(u8"");

// Menu tree: headings.
inline constexpr auto kChooseSection = toCp1251(u8"Выберите раздел");
inline constexpr auto kReallyExit = toCp1251(u8"Вы действительно хотите выйти?");

// Menu tree: the title options and their values.
inline constexpr auto kTitleQuality = toCp1251(u8"Качество графики заголовка");
inline constexpr auto kQualityFast = toCp1251(u8"Быстрый");
inline constexpr auto kQualitySimpleBlur = toCp1251(u8"Простой Blur");
inline constexpr auto kQualityDoubleBlur = toCp1251(u8"Двойной Blur");
inline constexpr auto kQuality3dBlur = toCp1251(u8"3D Blur");
inline constexpr auto kTitleWaveSpeed = toCp1251(u8"Скорость синусоидальной анимации заголовка");
inline constexpr auto kWaveOff = toCp1251(u8"Выключена");
inline constexpr auto kWaveSlow = toCp1251(u8"Медленная");
inline constexpr auto kWaveMedium = toCp1251(u8"Средняя");
inline constexpr auto kWaveFast = toCp1251(u8"Быстрая");
inline constexpr auto kTitleRefresh = toCp1251(u8"Максимальная частота обновления заголовка");
inline constexpr auto kRefresh0HzColours = toCp1251(u8"0 Гц (смена цветов)");
inline constexpr auto kRefresh0Hz = toCp1251(u8"0 Гц");
inline constexpr auto kRefresh5Hz = toCp1251(u8"5 Гц");
inline constexpr auto kRefresh10Hz = toCp1251(u8"10 Гц");
inline constexpr auto kRefresh25Hz = toCp1251(u8"25 Гц");
inline constexpr auto kRefresh50Hz = toCp1251(u8"50 Гц");
inline constexpr auto kRefresh100Hz = toCp1251(u8"100 Гц");

// Menu screen credit lines.
inline constexpr auto kCreditLine = toCp1251(u8"Brikavela v1.0 by Mirdan from Kestrova");
inline constexpr auto kPortCreditLine = toCp1251(u8"Linux SDL2/OpenGL edition");

// Game: help lines shown at the start of a game.
inline constexpr auto kHelpReadCarefully = toCp1251(u8" ПРОЧИТАЙ ВНИМАТЕЛЬНО!!!");
inline constexpr auto kHelpYouWillControl = toCp1251(u8"Управлять игрой ты будешь");
inline constexpr auto kHelpWithArrowKeys = toCp1251(u8"клавишами со стрелками");
inline constexpr auto kHelpRight = toCp1251(u8"-> - вправо");
inline constexpr auto kHelpLeft = toCp1251(u8"<- - влево");
inline constexpr auto kHelpDown = toCp1251(u8"V  - движение вниз");
inline constexpr auto kHelpRotate = toCp1251(u8"^  - переворот против часовой стрелки");

// Game: award messages.
inline constexpr auto kOneRow = toCp1251(u8"+1 (Одна строка)");
inline constexpr auto kTwoRows = toCp1251(u8"+3 (Две строки)");
inline constexpr auto kThreeRows = toCp1251(u8"+6 (Три строки)");
inline constexpr auto kFourRows = toCp1251(u8"+10 (Четыре строки)");
inline constexpr auto kPlus = toCp1251(u8"+");
inline constexpr auto kHorizontalRunPrefix = toCp1251(u8" (Горизонтальное поле из ");
inline constexpr auto kVerticalRunPrefix = toCp1251(u8" (Вертикальное поле из ");
inline constexpr auto kRunSuffix = toCp1251(u8" кл.)");
inline constexpr auto kManyRowsPrefix = toCp1251(u8" (");
inline constexpr auto kManyRowsSuffix = toCp1251(u8" строк)");

// Game screen.
inline constexpr auto kScoreLabel = toCp1251(u8"Очки");
inline constexpr auto kTimeLabel = toCp1251(u8"Время");

// Game-over sequence and results screen.
inline constexpr auto kGameWord = toCp1251(u8"ИГРА");
inline constexpr auto kOverWord = toCp1251(u8"ОКОНЧЕНА");
inline constexpr auto kEnterYourName = toCp1251(u8"Введите свое имя:");
inline constexpr auto kBestResultsHeading = toCp1251(u8"ЛУЧШИЕ РЕЗУЛЬТАТЫ");
inline constexpr auto kResultsHint = toCp1251(u8"Нажми Escape или Enter для возврата в меню.");
inline constexpr auto kClassicTableCaption = toCp1251(u8"Классический плитон (10x20; 7 фигур)");
inline constexpr auto kColourTableCaption = toCp1251(u8"Цветной плитон (10x20; 7 фигур)");

// Results screen with a marked row, and the replay screen.
inline constexpr auto kResultsMarkedHint =
    toCp1251(u8"Пробел или Enter - смотреть повтор, Escape - снять выбор.");
inline constexpr auto kResultsNoReplay =
    toCp1251(u8"У этого результата нет повтора. Escape - снять выбор.");
inline constexpr auto kResultsReplayDamaged =
    toCp1251(u8"Файл повтора испорчен. Escape - снять выбор.");
inline constexpr auto kReplayOf = toCp1251(u8"Повтор: ");
inline constexpr auto kReplayPaused = toCp1251(u8"Пауза");
inline constexpr auto kReplayFast = toCp1251(u8"Ускорение x8");
inline constexpr auto kReplayMismatch = toCp1251(u8"Повтор не совпадает");
inline constexpr auto kReplayPauseKey = toCp1251(u8"Пробел - пауза");
inline constexpr auto kReplayFastKey = toCp1251(u8"-> - быстрее");
inline constexpr auto kReplayLeaveKey = toCp1251(u8"Escape - выход");

// High-score tables.
inline constexpr auto kDefaultName = toCp1251(u8"Anonymous");

// Title.
inline constexpr auto kTitleWord = toCp1251(u8"BRIKAVELA");

} // namespace texts
