<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>ArtworkActionButton</name>
    <message>
        <source>浏览</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>获取校准数据</source>
        <translation>Fetch data</translation>
    </message>
    <message>
        <source>校准</source>
        <translation>Calibrate</translation>
    </message>
    <message>
        <source>画图</source>
        <translation>Draw</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>导出到文件</source>
        <translation>Export to file</translation>
    </message>
    <message>
        <source>重新检测</source>
        <translation>Detect again</translation>
    </message>
    <message>
        <source>导入到设备</source>
        <translation>Import to device</translation>
    </message>
    <message>
        <source>初始化</source>
        <translation>Initialise</translation>
    </message>
    <message>
        <source>重置</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Jump</source>
        <translation>Jump</translation>
    </message>
</context>
<context>
    <name>ArtworkDialogButton</name>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
</context>
<context>
    <name>ArtworkKindButton</name>
    <message>
        <source>2 点</source>
        <translation>2 points</translation>
    </message>
    <message>
        <source>9 点</source>
        <translation>9 points</translation>
    </message>
</context>
<context>
    <name>ArtworkNavigationButton</name>
    <message>
        <source>高级功能</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>柱形图</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>首页</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>笔盒</source>
        <translation>Pen tray</translation>
    </message>
</context>
<context>
    <name>ArtworkStateLabel</name>
    <message>
        <source>设备连接正常</source>
        <translation>Device connected</translation>
    </message>
    <message>
        <source>未连接设备</source>
        <translation>No device connected</translation>
    </message>
</context>
<context>
    <name>ArtworkSubPageButton</name>
    <message>
        <source>设备校准</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <source>固件更新</source>
        <translation>Firmware update</translation>
    </message>
    <message>
        <source>算法模拟</source>
        <translation>Simulation</translation>
    </message>
    <message>
        <source>功能设置</source>
        <translation>Settings</translation>
    </message>
</context>
<context>
    <name>ArtworkTitleBand</name>
    <message>
        <source>绘图设置</source>
        <translation>Drawing setup</translation>
    </message>
    <message>
        <source>设备校准</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <source>关于 Pindaro</source>
        <translation>About Pindaro</translation>
    </message>
</context>
<context>
    <name>CAboutDlg</name>
    <message>
        <source>版权所有 (C) 2026 Zorvane 开发者</source>
        <translation>Copyright (C) 2026 the Zorvane developers</translation>
    </message>
    <message>
        <source>保留所有权利。</source>
        <translation>All rights reserved.</translation>
    </message>
</context>
<context>
    <name>CCalibrationDlg</name>
    <message>
        <source>获取校准数据失败</source>
        <translation>Fetching the calibration data failed</translation>
    </message>
    <message>
        <source>请连接设备</source>
        <translation>Please connect the device</translation>
    </message>
    <message>
        <source>请先获取校准数据</source>
        <translation>Please fetch the calibration data first</translation>
    </message>
    <message>
        <source>导出校准数据失败</source>
        <translation>Exporting the calibration data failed</translation>
    </message>
    <message>
        <source>打开校准数据文件失败</source>
        <translation>Opening the calibration data file failed</translation>
    </message>
    <message>
        <source>数据文件格式错误</source>
        <translation>Data file format error</translation>
    </message>
    <message>
        <source>请选择校准数据文件</source>
        <translation>Please choose a calibration data file</translation>
    </message>
    <message>
        <source>校准数据导入失败</source>
        <translation>Importing the calibration data failed</translation>
    </message>
    <message>
        <source>校准数据重置失败</source>
        <translation>Resetting the calibration data failed</translation>
    </message>
    <message>
        <source>设备校准数据</source>
        <translation>Device data</translation>
    </message>
    <message>
        <source>文件校准数据</source>
        <translation>File data</translation>
    </message>
    <message>
        <source>导出校准数据</source>
        <translation>Export calibration data</translation>
    </message>
</context>
<context>
    <name>CDeviceSetUpDlg</name>
    <message>
        <source>设备未应答, 无法读取当前设置</source>
        <translation>The device did not answer: the current settings are unknown</translation>
    </message>
    <message>
        <source>设备未接受此设置</source>
        <translation>The device did not accept this setting</translation>
    </message>
    <message>
        <source>设备未应答, 设置未生效</source>
        <translation>The device did not answer: the setting did not take effect</translation>
    </message>
    <message>
        <source>旋转设置</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>触摸模式</source>
        <translation>Touch mode</translation>
    </message>
    <message>
        <source>反向:</source>
        <translation>Flip:</translation>
    </message>
    <message>
        <source>（灯管朝上请选择）</source>
        <translation>(choose when the lamp tubes face up)</translation>
    </message>
    <message>
        <source>旋转：</source>
        <translation>Turn:</translation>
    </message>
</context>
<context>
    <name>CDrawSetupDlg</name>
    <message>
        <source>线宽( %1 )</source>
        <translation>Width ( %1 )</translation>
    </message>
    <message>
        <source>网格( %1 )</source>
        <translation>Grid ( %1 )</translation>
    </message>
</context>
<context>
    <name>CHomeDlg</name>
    <message>
        <source>已找到触摸框，但无权访问：请安装 udev 规则 70-zorvane.rules，并在本机登录</source>
        <translation>Frame found but not accessible: install the udev rule 70-zorvane.rules and log in at this machine</translation>
    </message>
    <message>
        <source>触摸框停在固件更新的引导程序中：请在“高级功能”-“固件更新”页完成更新</source>
        <translation>The frame waits in its bootloader: finish the update in Advanced - Firmware update</translation>
    </message>
    <message>
        <source>设备信息</source>
        <translation>Device information</translation>
    </message>
    <message>
        <source>型号</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>版本</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>识别码</source>
        <translation>ID code</translation>
    </message>
    <message>
        <source>最大点数</source>
        <translation>Touch points</translation>
    </message>
    <message>
        <source>拼版</source>
        <translation>Boards</translation>
    </message>
    <message>
        <source>编译时间</source>
        <translation>Build time</translation>
    </message>
</context>
<context>
    <name>CSaveCaldataDlg</name>
    <message>
        <source>是否保存校准数据?</source>
        <translation>Save the calibration data?</translation>
    </message>
</context>
<context>
    <name>CSimulationDlg</name>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>X前扫描</source>
        <translation>X front scan</translation>
    </message>
    <message>
        <source>X后扫描</source>
        <translation>X back scan</translation>
    </message>
    <message>
        <source>X中扫描</source>
        <translation>X middle scan</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>CUpdateFirmDlg</name>
    <message>
        <source>固件文件不存在, 请重新选择。</source>
        <translation>The firmware file does not exist, please choose again.</translation>
    </message>
    <message>
        <source>正在更新固件, 更新结束后才能关闭。</source>
        <translation>Updating the firmware: the tool can close when the update has ended.</translation>
    </message>
    <message>
        <source>检测设备</source>
        <translation>Detecting device</translation>
    </message>
    <message>
        <source>设备连接成功, BOOTLOAD版本号:0x%1  . . .</source>
        <translation>Device connected, bootloader version: 0x%1  . . .</translation>
    </message>
    <message>
        <source>固件匹配成功  . . .</source>
        <translation>Firmware matched  . . .</translation>
    </message>
    <message>
        <source>正在更新固件到设备  . . .</source>
        <translation>Updating the firmware on the device  . . .</translation>
    </message>
    <message>
        <source>固件更新完成  . . .</source>
        <translation>Firmware update complete  . . .</translation>
    </message>
    <message>
        <source>设备连接异常, 请重试。</source>
        <translation>Device connection error, please retry.</translation>
    </message>
    <message>
        <source>选择固件文件</source>
        <translation>Firmware file</translation>
    </message>
</context>
<context>
    <name>ColumnSelectDlg</name>
    <message>
        <source>扫描方向</source>
        <translation>Scan direction</translation>
    </message>
    <message>
        <source>扫描值</source>
        <translation>Scan values</translation>
    </message>
</context>
<context>
    <name>FrameInUse</name>
    <message>
        <source>另一个程序</source>
        <translation>another program</translation>
    </message>
    <message>
        <source>触摸框正在被 %1 使用, 请等它结束后再启动本程序。</source>
        <translation>The touch frame is in use by %1. Please wait until it has finished, then start this program again.</translation>
    </message>
</context>
<context>
    <name>ImageRefusal</name>
    <message>
        <source>打开固件文件失败</source>
        <translation>Opening the firmware file failed</translation>
    </message>
    <message>
        <source>固件文件格式错误</source>
        <translation>Firmware file format error</translation>
    </message>
    <message>
        <source>固件与设备匹配错误</source>
        <translation>The firmware does not match the device</translation>
    </message>
</context>
</TS>
